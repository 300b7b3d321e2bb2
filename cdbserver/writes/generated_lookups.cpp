// What the template library looks up of the content it generates: the file on disk that a file
// path names, the rows of a table with the values their related tables select on, one row's
// fields; and the announcements of written and removed files.
#include "com/array.h"
#include "com/basic.h"
#include "com/create.h"
#include "qvfs/fs.h"
#include "records/control_calls.h"
#include "records/member_frame.h"
#include "sessions/cQorv6.h"
#include "writes/IAppObjWrite.h"

namespace cdbserver {

using com::Variant;

namespace {

constexpr int32_t file_path_kind = 4;
constexpr const char *system_file_task = "AO_SYSTEM_FILE_TASK";

// Whether name names a file in a directory and nothing else: no separator, not "." or "..".
bool IsBareFileName(const std::string &name) {
  return !name.empty() && name != "." && name != ".." && name.find_first_of("/\\") == std::string::npos;
}

std::string FileNameOf(com::Ptr<qv::IRecordPath> &path) {
  std::string name;
  path->FileName(name);
  return name;
}

// Announces a file change (7 or 8) with a copy of path, its text and the file's name.
void AnnounceFile(cQorv6 &server, com::Ptr<qv::IRecordPath> &path, qv::CdbEventCode code) {
  std::string text;
  path->PathText(true, false, file_path_kind, false, text);
  auto copy = com::create<qv::IRecordPath>("QorvCDBObjects.cRecordPath");
  copy->SetPathText(text);
  server.SendEvent(code, Variant(copy), Variant(text), Variant(FileNameOf(path)));
}

}  // namespace

std::string cQorv6::ReturnFilePath(com::Ptr<qv::IRecordPath> &path) {
  return MemberFrame(*this, [&] {
    int32_t kind = 0;
    path->PathKind(kind);
    if (kind != file_path_kind) return std::string();
    const std::string file_name = FileNameOf(path);
    // The template library's own files are named by their full path.
    if (com::UCase(path->get_Task()) == system_file_task) return Strings->CleanPath(file_name);
    int32_t section = 0;
    OpenRecordPath(path, section);
    if (section == 0) return std::string();
    const std::string file_pattern = cdbserver::ControlText(*this, "TextGetFilespec", section);
    if (!com::Trim(file_pattern).empty() && Files->FileExists(file_pattern)) return file_pattern;
    // The library answers the section's file itself, not its directory: the directory is the
    // file pattern's own, relative to the application directory.
    std::string directory = file_pattern;
    for (char &c : directory) {
      if (c == '\\') c = '/';
    }
    const size_t last_separator = directory.rfind('/');
    directory = last_separator == std::string::npos ? std::string() : directory.substr(0, last_separator);
    if (com::Trim(directory).empty()) return file_pattern;
    // The file stays in the section's directory, whatever name a template gave it.
    if (!IsBareFileName(file_name)) return std::string();
    directory = Strings->ReplaceAll(directory, "%s", path->get_Domain());
    const std::string native = path->get_Application() + "/" + directory;
    // Names under the application directory match in any case; a missing one keeps its own.
    return Strings->CleanPath(qvfs::resolve_case(Files->NormalisePath(native) + "/" + file_name));
  });
}


Variant AppObjWriteMembers::FilePath(com::Ptr<qv::IRecordPath> &path) { return Variant(server_.ReturnFilePath(path)); }

void AppObjWriteMembers::UpdatedFile(com::Ptr<qv::IRecordPath> &path) {
  AnnounceFile(server_, path, qv::CDB_UPDATED_FILE);
}

void AppObjWriteMembers::DeletedFile(com::Ptr<qv::IRecordPath> &path) {
  AnnounceFile(server_, path, qv::CDB_DELETED_FILE);
}

void AppObjWriteMembers::ReturnRecords(com::Ptr<qv::IRecordPath> &path, std::string &needed_fields,
                                       Variant &field_array_out, Variant &row_id_array_out, std::string &,
                                       int32_t &number_records) {
  MemberFrame(server_, [&] {
    int32_t table = 0;
    const int32_t status = server_.OpenRecordPath(path, table);
    needed_fields = server_.ReturnNeededSelectionFields(table);
    com::Ptr<qv::IFields> fields = server_.BuildFields(table);
    const Variant numbers = server_.Strings->Split(server_.FieldNamesToNumbers(Variant(needed_fields), fields),
                                                   Variant(","));
    // The names of the needed fields that the table has, in the order of the list.
    std::vector<std::string> names;
    const com::Array &listed = numbers.array();
    for (int32_t j = 1; j <= listed.ubound(); ++j) {
      const std::string number = com::CStr(listed.get({j}));
      if (!com::Trim(number).empty()) names.push_back(fields->get_Item(Variant(com::CLng(Variant(number))))->get_Name());
    }
    const int32_t c = static_cast<int32_t>(names.size());
    com::Array values(com::VarType::Variant, {{0, c}, {0, 0}});
    com::Array ids(com::VarType::Variant, {{0, 0}});
    if (status == 0) {
      bool without_tags = false;
      com::Ptr<qv::IFields> no_fields;
      for (int32_t i = 1; i <= number_records; ++i) {
        // A value is taken by its field's name: the row leaves tag-information fields out, so a
        // field's number may not be its place in the row.
        const Variant row = server_.RetrieveFields(table, Variant::missing(), without_tags, no_fields);
        values.redim_preserve({{0, c}, {0, i}});
        for (int32_t j = 1; j <= c; ++j) {
          values.set({j, i}, Variant(server_.Strings->LookupValue(row, names[j - 1], Variant(std::string()))));
        }
        ids.redim_preserve({{0, i}});
        ids.set({i}, Variant(server_.CurrentRowID(table)));
        if (ControlStatus(server_, "CdbSelectNext", table) != 0) break;
      }
    }
    field_array_out = Variant(std::move(values));
    row_id_array_out = Variant(std::move(ids));
    ControlStatus(server_, "CdbSelectEnd", table);
  });
}

Variant AppObjWriteMembers::ReturnRecordFields(com::Ptr<qv::IRecordPath> &path, std::string &row_id) {
  return MemberFrame(server_, [&] {
    int32_t table = 0;
    auto nothing = [&] {
      ControlStatus(server_, "CdbSelectEnd", table);
      return Variant::nothing();
    };
    if (server_.OpenRecordPath(path, table) != 0) return nothing();
    com::Ptr<qv::IFields> fields = server_.BuildFields(table);
    if (row_id.empty()) {
      int16_t levels = 0;
      path->LevelCount(levels);
      path->LevelRowID(levels, "", row_id);
    }
    // The values of whatever row the table stands on would be no row's that was asked for.
    if (server_.SelectRow(table, row_id) != 0) return nothing();
    bool without_tags = false;
    com::Ptr<qv::IFields> no_fields;
    const Variant row = server_.RetrieveFields(table, Variant::missing(), without_tags, no_fields);
    const com::Array &columns = row.array();
    for (int32_t k = 1; k <= columns.ubound(2); ++k) {
      com::Ptr<qv::IField> field = fields->get_Item(columns.get({1, k}));
      if (field) field->put_Value(com::CStr(columns.get({2, k})));
    }
    ControlStatus(server_, "CdbSelectEnd", table);
    return Variant(com::Ptr<com::IDispatch>(fields.get()));
  });
}

Variant AppObjWriteMembers::RecordExists(com::Ptr<qv::IRecordPath> &path, std::string &row_id,
                                         com::Ptr<qv::IFields> &fields) {
  return MemberFrame(server_, [&] {
    int32_t table = 0;
    server_.OpenRecordPath(path, table);
    const bool exists = server_.SelectRow(table, row_id) == 0;
    ControlStatus(server_, "CdbSelectEnd", table);
    if (exists) {
      const Variant found = ReturnRecordFields(path, row_id);
      fields = com::query<qv::IFields>(found.object());
    }
    return Variant(exists);
  });
}

}  // namespace cdbserver
