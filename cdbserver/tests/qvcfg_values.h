// The values of qvcfg.h by name.
#pragma once

#include <cstdint>
#include <map>
#include <string>

std::map<std::string, int32_t> qvcfg_header_values();
