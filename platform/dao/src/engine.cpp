#include "com/basic.h"
#include "dao/dao.h"
#include "dao/errors.h"
#include "dbase_database.h"
#include "qvfs/fs.h"

namespace dao {

DBEngine &DBEngine::Instance() {
  static DBEngine engine;
  return engine;
}

Workspace &DBEngine::Workspaces(int32_t index) {
  if (index != 0) RaiseDaoError(daoItemNotFound, std::to_string(index));
  return workspace_;
}

std::unique_ptr<Database> Workspace::OpenDatabase(const std::string &name, bool exclusive, bool /*read_only*/,
                                                  const std::string &connect) {
  // The tables are only read: read-only changes nothing of what a reader sees.
  if (com::UCase(connect) != "DBASE IV;") RaiseDaoError(daoNoInstallableISAM, connect);
  std::string native;
  if (!qvfs::to_native(name, native) || qvfs::file_info(native).kind != qvfs::Kind::directory) {
    RaiseDaoError(daoFileNotFound, name);
  }
  return OpenDbaseDirectory(native, exclusive);
}

}  // namespace dao
