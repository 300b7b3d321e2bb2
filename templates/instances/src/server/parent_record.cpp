// The parent row of a record template's records: known from an ancestor of the generation tree,
// chosen by the user, or given by the caller as a record path, so that the record writer can
// build the record's path from the tree.
#include <string>

#include "com/basic.h"
#include "com/create.h"
#include "com/error.h"
#include "com/prompt.h"
#include "forms/application.h"
#include "instances/AOIObject.h"
#include "interfaces/record_path.h"
#include "model/AOObjectServer.h"
#include "templatelib/library_text.h"

namespace templatelib {
namespace {

// The table path of a record path: task, domain and the levels' tables, nothing else.
std::string table_path_of(qv::IRecordPath &path) {
  std::string text;
  path.PathText(false, true, 3, false, text);
  return text;
}

}  // namespace

bool AOObjectServer::FindParentRecord(const com::Ptr<AOIObject> &G) {
  const com::Ptr<qv::I_AOObject> AO = G->get_AppObject();
  auto property = [&AO](const char *name) { return AO->get_Properties()->get_Item(com::Variant(name))->get_Value(); };
  const std::string parent_table = property("ParentTablePath");
  if (!com::Trim(parent_table).empty() && !G->TableExists(parent_table)) {
    forms::Screen::put_MousePointer(forms::pointer_default);
    if (com::prompt::msgbox(library_text(1015, AO->get_ClassName()), com::prompt::yes_no | com::prompt::icon_critical,
                            "TemplateLib") != com::prompt::yes) {
      return false;
    }
    if (!ReturnParentRecords(G)) {
      com::prompt::msgbox(library_text(1016, AO->get_ClassName()), com::prompt::ok_only | com::prompt::icon_critical,
                          "TemplateLib");
      return false;
    }
  }
  G->AddTable(parent_table, property("TablePath"), property("RecordFieldValues"));
  return true;
}

void AOObjectServer::SetParentFromPath(const com::Ptr<AOIObject> &G, const std::string &Path) {
  const com::Ptr<qv::IRecordPath> path = com::create<qv::IRecordPath>("QorvCDBObjects.cRecordPath");
  path->SetPathText(Path);
  int16_t levels = 0;
  path->LevelCount(levels);
  if (levels < 1) return;
  const com::Ptr<AOIObject> parent = G->get_Parent();
  if (!parent) com::raise(com::err::object_not_set, "AOObjectServer:SetParentFromPath");
  // From the deepest level up, each level below the one above it.
  for (int16_t n = levels; n >= 1; --n) {
    const std::string table = table_path_of(*path);
    std::string row;
    path->LevelRowID(0, "", row);
    path->RemoveLastLevel();
    const std::string above = n > 1 ? table_path_of(*path) : std::string();
    parent->AddTable(above, table, "");
    parent->SetAOIRowIdentifier(row, "");
    RememberUserResponse(G->get_Qvapp(), G->get_InstanceID(), table, qv::AOUserRespParentTable, above, "", row);
  }
}

}  // namespace templatelib
