// Where the library may write or delete a file it generates. The path is worked out from template
// texts and variable values (answers, data files, imported templates), which could steer it
// anywhere, so every write and deletion of a generated file goes through this check first.
#pragma once

#include <string>

#include "com/object.h"
#include "interfaces/record_path.h"

namespace templatelib {

// The native path at which a generated file may be written or deleted, "" when refused. Path
// (native or Windows form) must not be empty nor hold a ".." component, and its canonical form
// (the deepest existing directory resolved through symbolic links, names matched without regard
// to case) must lie below the canonical application directory Qvapp, or below OtherRoot when one
// is given (see SystemFileRoot). The answer is that canonical form, so that the file is written
// where it was checked.
std::string GeneratedFileNativePath(const std::string &Path, const std::string &Qvapp,
                                    const std::string &OtherRoot = std::string());

// The installation directory when Path names one of the library's system files (task
// "AO_SYSTEM_FILE_TASK"), which the database server places by their full path; "" otherwise.
std::string SystemFileRoot(const com::Ptr<qv::IRecordPath> &Path);

}  // namespace templatelib
