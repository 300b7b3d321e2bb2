// Deleting a template no other template uses: its definition row, every class row on its ID, its
// page file, and the announcement.
#include <string>

#include "ado/command.h"
#include "com/basic.h"
#include "model/AOObjectServer.h"
#include "templatelib/ao_constants.h"

namespace templatelib {
namespace {

// The root and the folders carry the tree: deleting one would take every template of the folder
// out of it.
bool is_root_or_folder(const std::string &id) {
  for (const char *fixed : {template_root, record_objects_folder, file_objects_folder, application_objects_folder}) {
    if (com::StrComp(id, fixed, com::Compare::text) == 0) return true;
  }
  return false;
}

// The statements after the definition row's, each on the ID.
constexpr const char *dependent_rows[] = {
    "DELETE FROM ClassRelationships WHERE ChildID = ?",   "DELETE FROM ClassRelationships WHERE ParentID = ?",
    "DELETE FROM ClassRelationships WHERE ContainerID = ?", "DELETE FROM ClassTVariablesXREF WHERE ClassID = ?",
    "DELETE FROM ClassRecordObjects WHERE ID = ?",        "DELETE FROM ClassFileObjects WHERE ID = ?",
    "DELETE FROM ClassWebPages WHERE ClassID = ?",
};

}  // namespace

bool AOObjectServer::DeleteObject(const std::string &Qvapp, const std::string &ID, const std::string &Name) {
  std::optional<ado::Connection> connection;
  com::Ptr<qv::I_AOObject> ao;
  std::string id = ID;
  try {
    connection = OpenInstanceDatabase(Qvapp);
    if (!connection) return false;
    std::string name = Name;
    ao = GetAOObject(Qvapp, ID, name);
    if (ao && AOObjectUsed(Qvapp, ao->get_ID(), "")) return false;
    if (com::Trim(ID).empty()) {
      // A name that no template has names nothing to delete.
      if (!ao) return false;
      id = ao->get_ID();
    }
    if (is_root_or_folder(id)) return false;
    ado::Command(*connection, "DELETE FROM ClassDefinitions WHERE ID = ?").Append(com::Variant(id)).Execute();
  } catch (const com::Error &) {
    return false;
  }

  for (const char *statement : dependent_rows) {
    try {
      ado::Command(*connection, statement).Append(com::Variant(id)).Execute();
    } catch (const com::Error &) {
    }
  }
  try {
    const std::string page = ao ? PropertyPagePath(Qvapp, ao, "") : "";
    if (Files->FileExists(page)) Files->DeleteFile(page);
  } catch (const com::Error &) {
  }
  try {
    Announce(qv::AO_TEMPLATE_DELETED, com::Variant(com::Ptr<com::IDispatch>()), com::Variant(Qvapp), com::Variant(id));
  } catch (const com::Error &) {
  }
  return true;
}

}  // namespace templatelib
