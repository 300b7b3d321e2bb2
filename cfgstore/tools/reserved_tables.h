// Creating an application's reserved tables (objects, types, cross references, domains) from
// the definitions of an installation: a session opens them but never creates them, so a new
// application directory gets them from here.
#pragma once

#include <cstdint>
#include <string>

// Creates each reserved table of install_dir that app_dir lacks (empty, with its index);
// 0, or -1 with what failed in *error.
int32_t create_reserved_tables(const char* install_dir, const char* app_dir, std::string* error);
