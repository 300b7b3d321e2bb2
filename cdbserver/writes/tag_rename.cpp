// Renaming a tag: the library renames it and carries the new name into every row that names the
// tag; the server finds those rows first, lets the library work, and then announces each row
// with its values before and after, the old tag's end and the new tag.
#include "com/array.h"
#include "com/basic.h"
#include "com/create.h"
#include "sessions/cQorv6.h"
#include "tables/numbered_errors.h"
#include "tables/repeated_path_text.h"
#include "tables/shared_ac_tables.h"
#include "tables/tag_object.h"

namespace cdbserver {

using com::Variant;

namespace {

constexpr const char *rename_source = "cqorv6:RenameTag";
constexpr const char *rename_create_source = "cqorv6:CreateTag";

}  // namespace

bool cQorv6::RenameTag(std::string &qvapp, std::string &source_tag_name, std::string &dest_tag_name) {
  const com::Ptr<cQorv6> hold(this);
  bool renamed = false;
  try {
    renamed = PerformRenameTag(qvapp, source_tag_name, dest_tag_name);
  } catch (const com::Error &) {
    // The next call opens the tables afresh, whatever this one left.
    CloseSession();
    throw;
  }
  CloseSession();
  return renamed;
}

void cQorv6::SelectTagToRename(TagObject &tag, int32_t &object_table, const std::string &name) {
  ErrorItems items;
  items.FldName = "Tag";
  items.FldValue = name;
  if (!tag.made()) RaiseNumbered(524, rename_create_source + TagErrorDetail("", tag.status(), items));
  CfgStatus("ObjGetCdb", CfgSession, Variant::ref(object_table));
  CfgStatus("ObjSelectEnd", object_table);
  CfgStatus("ObjSelectBegin", object_table);
  const int32_t found = CfgStatus("ObjSelectName", object_table, name, tag.tag);
  if (found != 0) {
    CfgStatus("ObjSelectEnd", object_table);
    RaiseNumbered(539, rename_source + TagErrorDetail("", found, items));
  }
}

bool cQorv6::PerformRenameTag(std::string &qvapp, const std::string &source_tag_name,
                              const std::string &dest_tag_name) {
  OpenQvapp(qvapp);
  {
    TagObject tag(*this);
    int32_t object_table = 0;
    SelectTagToRename(tag, object_table, source_tag_name);
    CfgStatus("ObjSelectEnd", object_table);
  }
  // The tag editor asks for this at every save of a tag whose name stayed: nothing changes, so
  // nothing is written or announced.
  if (dest_tag_name == source_tag_name) return true;

  Variant references = LookupTagReferences(qvapp, source_tag_name);
  Variant row_list;
  LookupRowIDs(qvapp, references, row_list);
  CloseSession();
  OpenQvapp(qvapp);

  int32_t object_table = 0, valerr = 0;
  {
    TagObject tag(*this);
    SelectTagToRename(tag, object_table, source_tag_name);
    ErrorItems items;
    items.FldName = "Tag";
    items.FldValue = source_tag_name;
    const int32_t named = CfgStatus("TagSetAttrval", tag.tag, Constants.QVCFGTAG_ATTR_NAME, dest_tag_name);
    if (named != 0) {
      CfgStatus("ObjSelectEnd", object_table);
      RaiseNumbered(545, rename_source + TagErrorDetail("", named, items));
    }
    CfgStatus("ValErrCreate", Variant::ref(valerr));
    // The library's questions meanwhile reach the message-box handler that the object holds for
    // its whole life.
    const int32_t status = CfgStatus("ObjSelectUpdate", object_table, tag.tag, valerr);
    if (status != 0) {
      items.FldValue = dest_tag_name;
      const std::string detail = status == status_validation_failed
                                     ? RefusedTagDetail(status, valerr, "Tag", dest_tag_name)
                                     : TagErrorDetail("", status, items);
      CfgStatus("ValErrDestroy", Variant::ref(valerr));
      CfgStatus("ObjSelectEnd", object_table);
      RaiseNumbered(545, rename_source + detail);
    }
    CfgStatus("ValErrDestroy", Variant::ref(valerr));
    CfgStatus("ObjSelectEnd", object_table);
  }

  // The new name is stored: what follows only tells the views, and a view that misses a row is
  // better than a tag editor that reports a rename as failed which was done.
  if (!AnnounceRenamedRows(references, row_list)) return true;
  try {
    SendTagEvent(qv::CDB_DELETED_TAG, CurrentApplication, source_tag_name);
    SendTagEvent(qv::CDB_ADDED_TAG, CurrentApplication, dest_tag_name);
  } catch (const com::Error &) {
  }
  return true;
}

bool cQorv6::AnnounceRenamedRows(const Variant &references, const Variant &row_list) {
  const com::Array &entries = references.array();
  const com::Array &rows = row_list.array();
  auto path = com::create<qv::IRecordPath>("QorvCDBObjects.cRecordPath");
  RepeatedPathText path_text(path);
  SharedACTables shared(*this);
  for (int32_t k = 1; k <= entries.ubound(2); ++k) {
    Variant changes = rows.get({1, k});
    const Variant heads = rows.get({2, k});
    const std::string table_name = com::CStr(entries.get({2, k}));
    const std::string row = com::CStr(entries.get({5, k}));
    for (int32_t j = 1; j <= heads.array().ubound(); ++j) {
      int32_t table = 0;
      try {
        path_text.Set(com::CStr(heads.array().get({j})) + "/" + table_name);
        OpenRecordPath(path, table);
        const bool selected = table != 0 && SelectRow(table, row) == 0;
        if (selected) {
          path->SetRowID(row, 0, "");
          int32_t dimension = 0;
          changes = FormatEventArr(table, dimension, changes);
        }
        if (table != 0) CfgStatus("CdbSelectEnd", table);
        if (!selected) continue;
      } catch (const com::Error &) {
        // A row that cannot be had again, or whose fields changed meanwhile, is passed over.
        if (table != 0) CfgStatus("CdbSelectEnd", table);
        continue;
      }
      std::string text;
      path->PathText(true, false, 1, false, text);
      try {
        SendEvent(qv::CDB_UPDATED_RECORD, Variant(CloneRecordPath(path)), Variant(text), changes);
      } catch (const com::Error &) {
        return false;
      }
    }
  }
  return true;
}

}  // namespace cdbserver
