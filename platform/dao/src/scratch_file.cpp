// The scratch file that a deep copy's client makes before it names it to the server.
#include <sqlite3.h>

#include "dao/dao.h"
#include "dao/errors.h"
#include "deep_copy_scratch_sql.h"
#include "qvfs/fs.h"

namespace dao {

void CreateDeepCopyScratch(const std::string &path) {
  std::string native;
  sqlite3 *db = nullptr;
  const bool made = qvfs::to_native(path, native) && qvfs::file_info(native).kind == qvfs::Kind::missing &&
                    sqlite3_open_v2(native.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) == SQLITE_OK &&
                    sqlite3_exec(db, deep_copy_scratch_sql, nullptr, nullptr, nullptr) == SQLITE_OK;
  sqlite3_close_v2(db);
  if (!made) RaiseDaoError(daoFileNotFound, path);
}

}  // namespace dao
