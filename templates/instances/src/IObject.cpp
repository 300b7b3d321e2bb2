/*
 * Gives an instantiated object its list of instances, its stored directory and the tree node class
 * that fits its template's kind. The shared facet converts the template and the instances between
 * the shared and default interfaces and otherwise relies on the object itself.
 */
#include "instances/IObject.h"

#include <array>

#include "default_of.h"
#include "instances/Instances.h"
#include "templatelib/ao_constants.h"

namespace templatelib {
namespace {

// The tree's node classes of instances, by template kind (AOAppObjectType).
constexpr std::array<const char *, 5> instance_node_classes{
    "NC_CFGOBJ_INSTANCE", "NC_FILEOBJ_INSTANCE", "NC_APPOBJ_INSTANCE", "NC_GROUPOBJ_INSTANCE", "NC_MACROOBJ_INSTANCE"};

}  // namespace

IObject::IObject() : instances_(com::make<Instances>()) {}

void IObject::put_Qvapp(const std::string &qvapp) { qvapp_ = DirectoryAsStored(qvapp); }

// A type passed in wins over the template's own; with neither there is an error. Kind 2 gives
// NC_APPOBJ_INSTANCE.
std::string IObject::ReturnInstantiatedNodeClass(com::Variant &object_type) {
  int32_t kind = 0;
  if (!object_type.is_missing()) {
    kind = com::CLng(object_type);
  } else if (app_object_) {
    kind = app_object_->get_ObjectType();
  } else {
    com::raise(com::err::object_not_set);
  }
  // Kinds outside 0 to 4 give an empty class and never reach the array.
  if (kind < 0 || kind >= static_cast<int32_t>(instance_node_classes.size())) return "";
  return instance_node_classes[static_cast<size_t>(kind)];
}

com::Ptr<qv::IAOObject> IObject::Shared::get_AppObject() { return com::query<qv::IAOObject>(o_.get_AppObject()); }

// Nothing clears the template; an object without the default interface raises a type mismatch
// before anything is stored.
void IObject::Shared::putref_AppObject(const com::Ptr<qv::IAOObject> &app_object) {
  o_.putref_AppObject(default_of<qv::I_AOObject>(app_object));
}

com::Ptr<qv::IAOInstances> IObject::Shared::get_Instances() { return com::query<qv::IAOInstances>(o_.get_Instances()); }

}  // namespace templatelib
