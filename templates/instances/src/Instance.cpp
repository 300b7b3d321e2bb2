/*
 * Builds the display text of an instance and converts its two object properties between the shared
 * and default interfaces.
 */
#include "instances/Instance.h"

#include "default_of.h"

namespace templatelib {

// Key Tank_3 with description North gives "Tank_3 (North)" when use_description is true, and
// "Tank_3" when it is false or the description is empty. The flag is read, never changed.
std::string Instance::DisplayName(bool &use_description) {
  if (use_description && !description_.empty()) return key_ + " (" + description_ + ")";
  return key_;
}

com::Ptr<qv::IAOTVarInstances> Instance::Shared::get_TemplateVariableInstances() {
  return com::query<qv::IAOTVarInstances>(o_.get_TemplateVariableInstances());
}

void Instance::Shared::putref_TemplateVariableInstances(const com::Ptr<qv::IAOTVarInstances> &values) {
  o_.putref_TemplateVariableInstances(default_of<qv::I_AOTVarInstances>(values));
}

com::Ptr<qv::IAOOPCItems> Instance::Shared::get_OPCItems() { return com::query<qv::IAOOPCItems>(o_.get_OPCItems()); }

void Instance::Shared::putref_OPCItems(const com::Ptr<qv::IAOOPCItems> &items) {
  o_.putref_OPCItems(default_of<qv::I_AOOPCItems>(items));
}

}  // namespace templatelib
