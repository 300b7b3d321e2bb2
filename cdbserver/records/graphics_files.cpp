#include "records/graphics_files.h"

#include <chrono>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <thread>

#include "com/array.h"
#include "com/basic.h"
#include "com/error.h"
#include "dao/dao.h"
#include "qvfs/fs.h"
#include "records/recordset_count.h"

namespace cdbserver {

using com::Variant;

namespace {

constexpr int32_t file_not_found = 53;
constexpr int32_t path_file_access = 75;
constexpr int32_t table_in_use = 3045;

// The display copy is opened exclusively, and another server process of the same application may
// hold it for the moment of its own listing: wait for it a while rather than fail the caller.
std::unique_ptr<dao::Recordset> QueryDisplayRows(dao::Database &database, const std::string &domain) {
  for (int attempt = 1;; ++attempt) {
    try {
      return database.OpenEqualsQuery("NDISP", "DOMAIN", domain);
    } catch (const com::Error &error) {
      if (error.number() != table_in_use || attempt == 500) throw;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

// Copies the display table to the name the dBASE driver reads. The copy is written beside it and
// renamed over the old one: a failed copy leaves the old copy whole, and another server process
// that has the old copy open reads it to its end.
void CopyDisplayTable(const std::string &directory) {
  std::string native;
  if (!qvfs::to_native(directory, native)) throw com::Error(file_not_found, "FileCopy", "File not found");
  std::ifstream source(qvfs::resolve_case(native + "/ndisp.cdb"), std::ios::binary);
  if (!source) throw com::Error(file_not_found, "FileCopy", "File not found");
  const std::string contents{std::istreambuf_iterator<char>(source), std::istreambuf_iterator<char>()};
  if (source.bad() || !qvfs::replace_file(qvfs::resolve_case(native + "/ndisp.dbf"), contents)) {
    throw com::Error(path_file_access, "FileCopy", "Path/File access error");
  }
}

}  // namespace

Variant GraphicsFilesOfDomain(const com::Ptr<qv::IRecordPath> &path) {
  com::Array list(com::VarType::Variant, {{0, 0}});
  const std::string directory = path->get_Application();
  CopyDisplayTable(directory);
  // The engine of the process, made on the first call and kept.
  dao::DBEngine &engine = dao::DBEngine::Instance();
  std::unique_ptr<dao::Database> database = engine.Workspaces(0).OpenDatabase(directory, true, false, "dBASE IV;");
  std::unique_ptr<dao::Recordset> rows;
  try {
    rows = QueryDisplayRows(*database, path->get_Domain());
  } catch (const com::Error &) {
    database->Close();
    throw;
  }
  Variant answer;
  try {
    if (RecordsetCount(*rows)) {
      for (; !rows->Eof(); rows->MoveNext()) {
        const int32_t k = list.ubound() + 1;
        list.redim_preserve({{0, k}});
        list.set({k}, rows->Field("DISPLAY"));
      }
    }
    answer = Variant(std::move(list));
  } catch (const com::Error &) {
    // A row that cannot be read ends the list: the member answers nothing, and no error.
  }
  rows->Close();
  database->Close();
  return answer;
}

}  // namespace cdbserver
