/*
 * Builds instantiated objects and keeps them in a collection keyed by instance ID. The default
 * Add, the shared Add and AddIObject all go through the private add, so each listed object is set
 * up the same way. The shared facet converts the template on the way in and the results on the way
 * out.
 */
#include "instances/IObjects.h"

#include "default_of.h"
#include "instances/IObject.h"
#include "keyed_items.h"

namespace templatelib {

// Returns the concrete class, not the interface, because AddIObject needs SetInstances on the
// result.
com::Ptr<IObject> IObjects::add(const std::string &instance_id, const std::string &base_name,
                                const std::string &qvapp, const com::Ptr<qv::I_AOObject> &app_object,
                                const std::string &parent_id, int32_t parent_number, bool data_available) {
  com::Ptr<IObject> object = com::make<IObject>();
  object->put_InstanceBaseName(base_name);
  object->put_ParentInstanceNumber(parent_number);
  object->put_Qvapp(qvapp);
  object->putref_AppObject(app_object);
  object->put_ParentInstanceID(parent_id);
  object->put_InstanceID(instance_id);
  object->put_InstanceDataAvailable(data_available);
  // Listing comes last: if the collection refuses the key, the error passes to the caller and the
  // new object is not in the list.
  items_->Add(com::Variant(object->dispatch()), com::Variant(instance_id));
  return object;
}

com::Ptr<qv::I_IObject> IObjects::Add(const std::string &instance_id, const std::string &base_name,
                                      const std::string &qvapp, const com::Ptr<qv::I_AOObject> &app_object,
                                      const std::string &parent_id, int32_t parent_number, bool data_available) {
  return add(instance_id, base_name, qvapp, app_object, parent_id, parent_number, data_available);
}

com::Ptr<qv::I_IObject> IObjects::get_Item(const com::Variant &index) {
  return item_at<qv::I_IObject>(*items_, index);
}

// Lists a new object with the values of the given one, not the given object itself, so later
// changes to those values on one do not reach the other. Nothing is ignored. An ID that is already
// listed raises in add, before the instances are handed over.
void IObjects::AddIObject(const com::Ptr<qv::I_IObject> &object) {
  if (!object) return;
  com::Ptr<IObject> copy =
      add(object->get_InstanceID(), object->get_InstanceBaseName(), object->get_Qvapp(), object->get_AppObject(),
          object->get_ParentInstanceID(), object->get_ParentInstanceNumber(), object->get_InstanceDataAvailable());
  copy->SetInstances(object->get_Instances());
}

com::Ptr<qv::IAOIObject> IObjects::Shared::Add(const std::string &instance_id, const std::string &base_name,
                                               const std::string &qvapp, com::Ptr<qv::IAOObject> &app_object,
                                               const std::string &parent_id, int32_t parent_number,
                                               bool data_available) {
  // Converted before anything is added, so an object of a foreign class raises and leaves the list
  // as it was.
  com::Ptr<qv::I_AOObject> template_object = default_of<qv::I_AOObject>(app_object);
  com::Ptr<qv::I_IObject> added =
      list_.Add(instance_id, base_name, qvapp, template_object, parent_id, parent_number, data_available);
  // The parameter is passed by reference, so the caller's variable is set again from the template
  // that was used; after an error it keeps its old value.
  app_object = com::query<qv::IAOObject>(template_object);
  return com::query<qv::IAOIObject>(added);
}

com::Ptr<qv::IAOIObject> IObjects::Shared::get_Item(const com::Variant &index) {
  return com::query<qv::IAOIObject>(list_.get_Item(index));
}

}  // namespace templatelib
