// Deleting all templates and template variables of an application.
#include <string>
#include <vector>

#include "model/AOObjectServer.h"
#include "templatelib/ao_constants.h"

namespace templatelib {
namespace {

// The IDs of a collection's items, read whole before any deletion changes what it would list.
template <class Items>
std::vector<std::string> ids_of(const com::Ptr<Items> &items) {
  std::vector<std::string> ids;
  if (!items) return ids;
  for (int32_t index = 1; index <= items->get_Count(); ++index) {
    ids.push_back(items->get_Item(com::Variant(index))->get_ID());
  }
  return ids;
}

}  // namespace

void AOObjectServer::DeleteAllAppObjects(const std::string &Qvapp) {
  for (const char *folder : {application_objects_folder, record_objects_folder, file_objects_folder}) {
    std::string member;
    for (const std::string &id : ids_of(ReturnChildren(Qvapp, template_root, folder, member))) {
      DeleteObject(Qvapp, id, "");
    }
  }
  com::Variant parent = com::Variant::missing();
  // DeleteTVar refuses the reserved variables and those a template still uses; they stay.
  for (const std::string &id : ids_of(ReturnTVariables(Qvapp, parent))) DeleteTVar(Qvapp, id, "");
}

}  // namespace templatelib
