// The grid as a plug-in of the workbench: the four properties it keeps, and Show and
// DoSynchronize, which load the table the properties name (or a system table by MODE).
#include <string>

#include "Grid.h"
#include "com/array.h"
#include "com/basic.h"
#include "com/create.h"

namespace qorvgrid {
namespace {

// Where a property is kept, by its name in upper case; nullptr for a name the grid ignores.
std::string *property_of(std::string &path, std::string &row_id, std::string &qorv, std::string &mode,
                         const std::string &name) {
  const std::string word = com::UCase(name);
  if (word == "PATH") return &path;
  if (word == "ROWID") return &row_id;
  if (word == "QORV") return &qorv;
  if (word == "MODE") return &mode;
  return nullptr;
}

bool names_a_table(qv::IRecordPath &path) {
  std::string table;
  path.Part(1, table);
  return !com::Trim(table).empty();
}

}  // namespace

void Grid::ClearProperties() { mPath = mRowID = mQorvProperty = mMode = std::string(); }

com::Variant Grid::GetProperty(const std::string &name) {
  std::string *kept = property_of(mPath, mRowID, mQorvProperty, mMode, name);
  return kept != nullptr ? com::Variant(*kept) : com::Variant();
}

com::Variant Grid::GetRequiredPropertiesList() {
  com::Array names(com::VarType::Variant, {{0, 1}});
  names.set({0}, com::Variant("PATH"));
  names.set({1}, com::Variant("QORV"));
  return com::Variant(std::move(names));
}

void Grid::SetProperty(const std::string &name, const com::Variant &value) {
  if (std::string *kept = property_of(mPath, mRowID, mQorvProperty, mMode, name)) *kept = com::CStr(value);
}

void Grid::SetCWFrame(const com::Ptr<com::IDispatch> &frame) { mFrame = com::query<qv::ICWFrame>(frame); }

int32_t Grid::Show() {
  if (com::Trim(mPath).empty()) return 0;
  ConnectServer();
  if (!com::Trim(mQorvProperty).empty()) {
    std::string qorv = mQorvProperty;
    put_Qorv(qorv);
  }
  com::Ptr<qv::IRecordPath> path = com::create<qv::IRecordPath>("QorvCDBObjects.cRecordPath");
  path->SetPathText(mPath);
  // The field only: the load's toolbar refresh shows the toolbar.
  mDisableToolbar = false;
  if (names_a_table(*path)) {
    SetGrid(com::Variant(mPath), com::Variant::missing(), com::Variant(mRowID), com::Variant(false));
    return 0;
  }
  const std::string mode = com::UCase(mMode);
  if (mode != "XREF" && mode != "OBJECT" && mode != "DOMAIN") return 0;
  path->put_Task(mode);
  path->AddLevel(mode);
  path->put_Domain("SHARED");
  if (mode == "XREF") {
    bool disable = true;
    put_DisableToolbar(disable);
  }
  std::string text;
  path->PathText(true, true, 0, false, text);
  SetGrid(com::Variant(text), com::Variant::missing(), com::Variant(std::string()), com::Variant(false));
  return 0;
}

void Grid::DoSynchronize() {
  if (com::Trim(mPath).empty()) return;
  if (!com::Trim(mQorvProperty).empty()) {
    std::string qorv = mQorvProperty;
    put_Qorv(qorv);
  }
  com::Ptr<qv::IRecordPath> path = com::create<qv::IRecordPath>("QorvCDBObjects.cRecordPath");
  path->SetPathText(mPath);
  if (names_a_table(*path)) {
    SetGrid(com::Variant(mPath), com::Variant::missing(), com::Variant(mRowID), com::Variant(false));
  }
}

}  // namespace qorvgrid
