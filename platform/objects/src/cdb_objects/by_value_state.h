// Reading back the saved state of the objects that travel by value: a state comes from another
// process, so what does not have the saved form is refused with error 5, never taken in part.
#pragma once

#include <vector>

#include "com/array.h"
#include "com/basic.h"
#include "com/error.h"

namespace objects {

// The elements of a one-dimensional state, which must number at least minimum.
inline const com::Array &state_elements(const com::Variant &state, int64_t minimum, const char *source) {
  if (!state.is_array() || state.array().dimensions() != 1 || state.array().size() < minimum) {
    throw com::Error(com::err::invalid_call, source);
  }
  return state.array();
}

// An element that must hold an object of interface I, or Nothing when nothing_allowed.
template <class I>
com::Ptr<I> state_object(const com::Variant &element, bool nothing_allowed, const char *source) {
  com::Variant value = element.deref();
  if (!value.is_object()) throw com::Error(com::err::invalid_call, source);
  if (!value.object()) {
    if (!nothing_allowed) throw com::Error(com::err::invalid_call, source);
    return nullptr;
  }
  com::Ptr<I> wanted = com::query<I>(value.object());
  if (!wanted) throw com::Error(com::err::invalid_call, source);
  return wanted;
}

// The objects of I that a state holds from element first on.
template <class I>
std::vector<com::Ptr<I>> state_objects(const com::Variant &state, int64_t first, const char *source) {
  const com::Array &elements = state_elements(state, first, source);
  std::vector<com::Ptr<I>> objects;
  for (int64_t at = first; at < elements.size(); ++at) objects.push_back(state_object<I>(elements.at(at), false, source));
  return objects;
}

}  // namespace objects
