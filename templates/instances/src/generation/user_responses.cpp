// Answers the user gave while an instance was generated (data files, parent records), kept on the
// generation-tree node they belong to, and the data files located for variables.
#include <string>

#include "checked.h"
#include "com/array.h"
#include "com/basic.h"
#include "com/error.h"
#include "instances/AOIObject.h"
#include "templatelib/ao_constants.h"

namespace templatelib {
namespace {

// The rows of a column of the file response table.
constexpr int32_t owner_row = 1;
constexpr int32_t type_row = 2;
constexpr int32_t response_row = 3;
// The highest row. AddFileResponse sizes the table to rows 0 to 4, so a further row needs a larger
// bound there.
constexpr int32_t name_row = 4;

std::string cell(const com::Variant &table, int32_t row, int32_t column) {
  return com::CStr(table.array().get({row, column}));
}

}  // namespace

// The meaning of the arguments depends on the type. For a file, OwnerID is matched as the
// variable's ID, Response is the path and Response2 a name. For a parent table, OwnerID is the
// table itself, Response its parent and Response3 its row identifier.
void AOIObject::ApplyUserResponse(const std::string &OwnerID, int32_t ResponseType, const std::string &Response,
                                  const std::string &Response2, const std::string &Response3) {
  switch (ResponseType) {
    case qv::AOUserResponseFile:
      AddFileResponse(OwnerID, qv::AOUserResponseFile, Response, com::Variant(Response2));
      break;
    case qv::AOUserRespParentTable:
      // The table must be registered first, since SetAOIRowIdentifier looks it up by name and
      // ignores one it cannot find.
      AddTable(Response, OwnerID, Response2);
      SetAOIRowIdentifier(Response3, OwnerID);
      break;
    default:
      break;
  }
}

void AOIObject::AddFileResponse(const std::string &OwnerID, int32_t ResponseType, const std::string &Response,
                                const com::Variant &Response2) {
  // The first answer stands. The search covers the ancestors too, so an answer held higher up also
  // keeps a new one from being stored here.
  if (FindFileResponse(com::Variant(OwnerID), ResponseType) != no_value_marker) return;
  com::Array &table = file_responses_.array();
  // Column 0 is unused: a table with upper bound 0 is empty, and its first answer goes to column
  // 1.
  int32_t k = table.ubound(2) + 1;
  table.redim_preserve({{0, 4}, {0, k}});
  table.set({owner_row, k}, com::Variant(OwnerID));
  table.set({type_row, k}, com::Variant(ResponseType));
  table.set({response_row, k}, com::Variant(Response));
  table.set({name_row, k}, Response2);
}

// The nearest node with an answer for this owner and type wins. Having none, or failing on the
// way, gives the no-value marker rather than an empty string, so callers must compare with the
// marker.
std::string AOIObject::FindFileResponse(const com::Variant &OwnerID, int32_t ResponseType) const {
  try {
    const std::string owner = com::Trim(com::CStr(OwnerID));
    for (const AOIObject *node = this; node != nullptr; node = node->parent_.get()) {
      const com::Variant &table = node->file_responses_;
      for (int32_t k = 1; k <= table.array().ubound(2); ++k) {
        if (com::Trim(cell(table, owner_row, k)) == owner && com::CLng(table.array().get({type_row, k})) == ResponseType) {
          return cell(table, response_row, k);
        }
      }
    }
  } catch (const com::Error &) {
  }
  return std::string(no_value_marker);
}

// Looks at this node only, since ReturnVariableFileName does the climbing. Case and outer blanks
// are ignored, the response type is not looked at, and no match gives an empty string, not the
// marker.
std::string AOIObject::FindFileResponseByName(const std::string &Name) const {
  try {
    const std::string wanted = com::UCase(com::Trim(Name));
    for (int32_t k = 1; k <= file_responses_.array().ubound(2); ++k) {
      if (com::Trim(com::UCase(cell(file_responses_, name_row, k))) == wanted) return cell(file_responses_, response_row, k);
    }
  } catch (const com::Error &) {
  }
  return std::string();
}

void AOIObject::RememberLocatedFile(const std::string &Key, const std::string &FilePath) {
  try {
    located_files_->Add(com::Variant(FilePath), com::Variant(Key));
  } catch (const com::Error &) {
    // The first file of a key stays.
  }
}

// A key that was not stored makes the lookup fail, and the error is turned into an empty string.
std::string AOIObject::ReturnLocatedFile(const std::string &Key) const {
  try {
    return com::CStr(located_files_->get_Item(com::Variant(Key)));
  } catch (const com::Error &) {
    return std::string();
  }
}

// At each level below the root, the node's variables are tried before its remembered answers. At
// the root only its answers are left, and after them the located files. TVar, when given, takes
// precedence over Name.
std::string AOIObject::ReturnVariableFileName(const com::Ptr<qv::I_AOTVariable> &TVar, const std::string &Name) const {
  const std::string name = TVar ? TVar->get_Name() : Name;
  for (const AOIObject *level = this;; level = checked(level->parent_).get()) {
    if (level->is_root()) {
      std::string answer = level->FindFileResponseByName(name);
      // The located files are those of the node the call started on, not of the root reached by
      // the walk.
      return answer.empty() ? ReturnLocatedFile(name) : answer;
    }
    const com::Ptr<qv::I_AOTVariables> &variables = checked(level->variables_);
    int32_t count = variables->get_Count();
    for (int32_t position = 1; position <= count; ++position) {
      com::Ptr<qv::I_AOTVariable> variable = checked(variables->get_Item(com::Variant(position)));
      // Finding the variable ends the search even if its file name is empty. Case matters in this
      // comparison, unlike in the search of the answers.
      if (variable->get_Name() == name) return checked(variable->get_DataSource())->get_FileName();
    }
    std::string answer = level->FindFileResponseByName(name);
    if (!answer.empty()) return answer;
  }
}

}  // namespace templatelib
