/*
 * Calls members on the object a Variant holds, by id or by name. object_of checks the value first,
 * raising object_required for a non-object and object_not_set for a null one, before any member is
 * looked up.
 */
#include "com/late_binding.h"

#include "com/error.h"

namespace com {

Ptr<IDispatch> object_of(const Variant &value) {
  if (!value.is_object()) raise(err::object_required);
  Ptr<IDispatch> object = value.object();
  if (!object) raise(err::object_not_set);
  return object;
}

DispId id_of(const Variant &object, std::string_view name) { return object_of(object)->GetIDOfName(name); }

Variant invoke(const Variant &object, DispId id, uint16_t kind, std::span<Variant> args) {
  return object_of(object)->Invoke(id, kind, args);
}

Variant invoke(const Variant &object, std::string_view name, uint16_t kind, std::span<Variant> args) {
  // One reference serves both the lookup and the call.
  Ptr<IDispatch> target = object_of(object);
  return target->Invoke(target->GetIDOfName(name), kind, args);
}

Variant invoke_default(const Variant &object, uint16_t kind, std::span<Variant> args) {
  return invoke(object, DISPID_VALUE, kind, args);
}

}  // namespace com
