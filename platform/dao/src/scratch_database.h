// An SQLite 3 file as a database without connect string: the scratch database of a deep copy.
#pragma once

#include <memory>
#include <string>

#include "dao/dao.h"

namespace dao {

std::unique_ptr<Database> OpenScratchFile(const std::string &native_path);

}  // namespace dao
