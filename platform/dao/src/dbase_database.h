// A directory of dBASE IV tables as a database.
#pragma once

#include <memory>
#include <string>

#include "dao/dao.h"

namespace dao {

std::unique_ptr<Database> OpenDbaseDirectory(const std::string &native_directory, bool exclusive);

}  // namespace dao
