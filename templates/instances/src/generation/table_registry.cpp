// The tables a generation-tree node's records go to, their parent tables and row identifiers,
// and the record paths built from them; the parsed field texts of a record template.
#include <string>

#include "checked.h"
#include "com/array.h"
#include "com/basic.h"
#include "com/error.h"
#include "instances/AOIObject.h"
#include "templatelib/ao_constants.h"

namespace templatelib {
namespace {

// The characters that separate the parts of a record path.
constexpr const char *path_characters = "\\/!=@";

// Sets the bounds to 0 to n and keeps the existing elements. Entries count from 1, so n is also
// the number of entries.
void grow_to(com::Variant &list, int32_t n) { list.array().redim_preserve({{0, n}}); }

std::string text_at(const com::Variant &list, int32_t index) { return com::CStr(list.array().get({index})); }

// The column bound of 0 means no fields, since fields count from column 1.
com::Variant no_fields() { return com::Variant(com::Array(com::VarType::Variant, {{0, 2}, {0, 0}})); }

}  // namespace

// Searches this node first and then its ancestors, ignoring case, so the nearest registration
// wins. Index is valid only for the lists of Owner, not for those of the node that was asked.
// Without a match Owner is null and Index 0.
void AOIObject::FindTable(const std::string &Table, com::Ptr<AOIObject> &Owner, int32_t &Index) const {
  const std::string wanted = com::UCase(Table);
  for (const AOIObject *node = this; node != nullptr; node = node->parent_.get()) {
    for (int32_t i = 1; i <= node->tables_.array().ubound(); ++i) {
      if (com::UCase(text_at(node->tables_, i)) == wanted) {
        // The search is const, but AddTable and SetAOIRowIdentifier change the node it finds.
        Owner = com::Ptr<AOIObject>(const_cast<AOIObject *>(node));
        Index = i;
        return;
      }
    }
  }
  Owner = nullptr;
  Index = 0;
}

// A table already registered here or on an ancestor is updated where it stands, so it does not get
// a second entry lower down. Otherwise it is appended to this node.
void AOIObject::AddTable(const std::string &ParentTable, const std::string &Table, const std::string &) {
  com::Ptr<AOIObject> owner;
  int32_t index = 0;
  FindTable(Table, owner, index);
  if (!owner) {
    int32_t n = tables_.array().ubound() + 1;
    // The three lists run in parallel: index i means the same table in each, so they must grow
    // together.
    grow_to(tables_, n);
    grow_to(parent_tables_, n);
    grow_to(table_row_ids_, n);
    tables_.array().set({n}, com::Variant(Table));
    parent_tables_.array().set({n}, com::Variant(ParentTable));
    return;
  }
  // The match ignores case, so the stored spelling may change here. The row identifier already
  // held for the table is kept.
  owner->tables_.array().set({index}, com::Variant(Table));
  owner->parent_tables_.array().set({index}, com::Variant(ParentTable));
}

// With a table name, the identifier goes to the node that owns the table, and a name not
// registered is ignored. A blank name means the table added last to this node.
void AOIObject::SetAOIRowIdentifier(const std::string &RowID, const std::string &Table) {
  if (!com::Trim(Table).empty()) {
    com::Ptr<AOIObject> owner;
    int32_t index = 0;
    FindTable(Table, owner, index);
    if (owner) owner->SetTableRowID(index, RowID);
    return;
  }
  int32_t n = tables_.array().ubound();
  grow_to(table_row_ids_, n);
  // A node without tables has nothing to attach the identifier to; index 0 is not an entry.
  if (n > 0) SetTableRowID(n, RowID);
}

void AOIObject::SetTableRowID(int32_t Index, const std::string &RowID) {
  table_row_ids_.array().set({Index}, com::Variant(RowID));
}

// A lookup that fails with an error counts as a table that does not exist.
bool AOIObject::TableExists(const std::string &TableName) const {
  try {
    com::Ptr<AOIObject> owner;
    int32_t index = 0;
    FindTable(TableName, owner, index);
    return owner != nullptr;
  } catch (const com::Error &) {
    return false;
  }
}

// Index refers to this node's own lists, so call it on the owner FindTable returned. The last part
// of the table's path is the name: "A/B" with row identifier "7" gives "B!$ROW=7", and without an
// identifier just "B".
std::string AOIObject::ReturnCDBPath(const com::Variant &Index) const {
  int32_t index = com::CLng(Index);
  com::Variant parts = strings_->PathSplit(text_at(tables_, index), com::Variant("/"));
  std::string name = text_at(parts, parts.array().ubound());
  std::string row_id = text_at(table_row_ids_, index);
  std::string selection;
  // A trailing comma in the identifier is dropped, so "7," selects the same row as "7".
  if (!com::Trim(row_id).empty()) selection = strings_->RemoveTrailingDelimiter("$ROW=" + row_id, com::Variant(","));
  return com::Trim(selection).empty() ? name : name + "!" + selection;
}

// Puts the path of the parent table in front, recursively: B with row 2 under A with row 1 gives
// "A!$ROW=1/B!$ROW=2". The parent is looked up from the owner upwards, not from this node. The
// chain of parents must end in an empty or unregistered name, which is what stops the recursion.
std::string AOIObject::ReturnTablePath(const std::string &Table) const {
  com::Ptr<AOIObject> owner;
  int32_t index = 0;
  FindTable(Table, owner, index);
  if (!owner) return std::string();
  std::string parent = text_at(owner->parent_tables_, index);
  if (parent.empty()) return owner->ReturnCDBPath(com::Variant(index));
  return owner->ReturnTablePath(parent) + "/" + owner->ReturnCDBPath(com::Variant(index));
}

std::string AOIObject::ReturnRecordPath(const std::string &TableName) const {
  // record_path_ is used as a parser here and keeps the new text, so whatever it held before the
  // call is lost.
  record_path_->SetPathText(qvapp_ + "/" + TableName);
  std::string path = record_path_->get_Application() + "/" + record_path_->get_Task() + "/" + record_path_->get_Domain() +
                     "/" + ReturnTablePath(TableName);
  com::Variant names = scan(path);
  for (int32_t i = 1; i <= names.array().ubound(); ++i) {
    std::string name = text_at(names, i);
    // A GUID in braces looks like a variable reference but is a literal part of the path, so it is
    // left in place.
    if (guids_->IsGuid(name)) continue;
    // Filtering the value keeps a slash or "!" in the data from being read as path structure. A
    // name without a variable yields the no-value marker, which then goes into the path.
    std::string value = strings_->FilterPathCharacters(path_characters, GetVarValue(nullptr, name));
    path = strings_->ReplaceAll(path, "{" + name + "}", value);
  }
  return path;
}

// Only record templates are asked for this property; other kinds get the empty table, so callers
// can loop over the result without testing the kind.
com::Variant AOIObject::RecordFieldValuesAs2DArray() const {
  const com::Ptr<qv::I_AOObject> &AO = checked(app_object_);
  if (AO->get_ObjectType() != qv::AOQorvRecord) return no_fields();
  std::string values = AO->get_Properties()->get_Item(com::Variant("RecordFieldValues"))->get_Value();
  return strings_->ParseFieldList(com::Variant(values), com::Variant(false));
}

com::Variant AOIObject::RecordFieldAttributesAs2DArray() const {
  const com::Ptr<qv::I_AOObject> &AO = checked(app_object_);
  if (AO->get_ObjectType() != qv::AOQorvRecord) return no_fields();
  std::string attributes = AO->get_Properties()->get_Item(com::Variant("RecordFieldAttributes"))->get_Value();
  return strings_->ParseAttributeList(com::Variant(attributes));
}

}  // namespace templatelib
