// The parent rows of a record template's records: each level of its ParentTablePath that the
// generation tree does not write itself gets a row the user picks among the table's rows,
// registered in the tree and remembered for the instance, so that a refresh asks no more.
#include <string>

#include "com/array.h"
#include "com/basic.h"
#include "com/error.h"
#include "com/prompt.h"
#include "forms/application.h"
#include "instances/AOIObject.h"
#include "model/AOObjectServer.h"
#include "selectparent_ui/frmSelectParent.h"
#include "templatelib/ao_constants.h"

namespace templatelib {
namespace {

// Every row from the first one on.
constexpr int32_t all_rows = 99999999;

// The filter that identifies a chosen row: F1='a',F2='b', the values as the server gave them.
// The server's list of names begins with an empty item and goes on with names the table may not
// have, while the rows hold a column only for each name the table has, in the list's order: the
// columns take the list's names in turn, empty items passed over, so that no value is filed
// under another field's name or read beyond the rows.
std::string field_filter(const com::Variant &names, const com::Variant &rows, int32_t row) {
  std::string filter;
  int32_t column = 0;
  for (int32_t i = 1; i <= names.array().ubound() && column < rows.array().ubound(1); ++i) {
    const std::string name = com::CStr(names.array().get({i}));
    if (name.empty()) continue;
    ++column;
    if (column > 1) filter += ",";
    filter += name + "='" + com::CStr(rows.array().get({column, row})) + "'";
  }
  return filter;
}

}  // namespace

bool AOObjectServer::ReturnParentRecords(const com::Ptr<AOIObject> &G) {
  const std::string chain = G->get_AppObject()->get_Properties()->get_Item(com::Variant("ParentTablePath"))->get_Value();
  const com::Variant parts = Strings->Split(chain, com::Variant("/"));
  std::string parent_path;
  for (int32_t i = 3; i <= parts.array().ubound(); ++i) {
    std::string level_path;
    for (int32_t k = 1; k <= i; ++k) level_path += (k > 1 ? "/" : "") + com::CStr(parts.array().get({k}));
    if (!G->TableExists(level_path) && !ChooseParentRecord(G, level_path, parent_path)) return false;
    parent_path = level_path;
  }
  return true;
}

bool AOObjectServer::ChooseParentRecord(const com::Ptr<AOIObject> &G, const std::string &LevelPath,
                                        const std::string &ParentPath) {
  try {
    ConnectCDBServer();
    const com::Ptr<AOIObject> parent = G->get_Parent();
    if (!parent) com::raise(com::err::object_not_set, "AOObjectServer:ChooseParentRecord");
    // Registered first, so that the level has a record path.
    parent->AddTable(ParentPath, LevelPath, "");
    RecordPath->SetPathText(G->ReturnRecordPath(LevelPath));

    std::string needed, from_first;
    com::Variant rows, row_ids;
    int32_t number = all_rows;
    CDBServer->ReturnRecords(RecordPath, needed, rows, row_ids, from_first, number);
    const com::Variant names = Strings->Split(needed, com::Variant(","));
    const com::Variant levels = Strings->Split(LevelPath, com::Variant("/"));

    frmSelectParent &dialog = frmSelectParent::instance();
    dialog.SetForm(rows, com::CStr(levels.array().get({1})), com::CStr(levels.array().get({levels.array().ubound()})));
    dialog.Show(forms::vb_modal);
    forms::DoEvents();
    if (dialog.get_ButtonPushed() != 1) return false;
    // A line the rows do not have (a double click beside the lines) is no choice.
    const int32_t row = dialog.get_SelectedRecord();
    if (!rows.is_array() || row < 1 || row > rows.array().ubound(2)) return false;

    const std::string filter = field_filter(names, rows, row);
    const std::string row_id = com::CStr(row_ids.array().get({row}));
    parent->AddTable(ParentPath, LevelPath, filter);
    parent->SetAOIRowIdentifier(row_id, LevelPath);
    // An answer belongs to the instance at the top of the tree: the object's own below the root,
    // else its parent's.
    const std::string owner = parent->get_InstanceID() == instances_root ? G->get_InstanceID() : parent->get_InstanceID();
    RememberUserResponse(G->get_Qvapp(), owner, LevelPath, qv::AOUserRespParentTable, ParentPath, filter, row_id);
    return true;
  } catch (const com::Error &error) {
    com::prompt::msgbox(error.description(), com::prompt::ok_only | com::prompt::icon_exclamation);
    return false;
  }
}

}  // namespace templatelib
