/*
 * Gives callers their way in, from the engine through its workspace to a database, and picks the
 * kind of database by the connect string. It also holds the default answers of the interfaces,
 * which raise 3251 for operations a kind of database does not override.
 */
#include "com/basic.h"
#include "dao/dao.h"
#include "dao/errors.h"
#include "dbase_database.h"
#include "qvfs/fs.h"
#include "scratch_database.h"

namespace dao {

DBEngine &DBEngine::Instance() {
  static DBEngine engine;
  return engine;
}

Workspace &DBEngine::Workspaces(int32_t index) {
  if (index != 0) RaiseDaoError(daoItemNotFound, std::to_string(index));
  return workspace_;
}

// The connect string is checked before the path, so a wrong one gives 3170 even when the directory
// is missing as well. "dbase iv;" is accepted, "dBASE IV" without its semicolon is not.
std::unique_ptr<Database> Workspace::OpenDatabase(const std::string &name, bool exclusive, bool /*read_only*/,
                                                  const std::string &connect) {
  std::string native;
  if (connect.empty()) {
    if (!qvfs::to_native(name, native)) RaiseDaoError(daoFileNotFound, name);
    return OpenScratchFile(native);
  }
  // The tables are only read: read-only changes nothing of what a reader sees.
  if (com::UCase(connect) != "DBASE IV;") RaiseDaoError(daoNoInstallableISAM, connect);
  if (!qvfs::to_native(name, native) || qvfs::file_info(native).kind != qvfs::Kind::directory) {
    RaiseDaoError(daoFileNotFound, name);
  }
  return OpenDbaseDirectory(native, exclusive);
}

void Recordset::NotSupported() { RaiseDaoError(daoNotSupported, ""); }
void Recordset::SetField(const std::string &, const com::Variant &) { NotSupported(); }
void Database::Execute(const std::string &) { RaiseDaoError(daoNotSupported, ""); }
std::unique_ptr<Recordset> Database::OpenRecordset(const std::string &) { RaiseDaoError(daoNotSupported, ""); }

}  // namespace dao
