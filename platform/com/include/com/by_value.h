// Objects that travel by value between processes (the record path, the tag attributes): they
// cross as their class identifier and saved state, and the receiver makes its own copy through
// its in-process class, so the copy outlives the process that sent it. An object passed as an
// argument gets the callee's final state back when the call returns.
#pragma once

#include "com/unknown.h"
#include "com/variant.h"

namespace com {

class IMarshalByValue : public IUnknown {
 public:
  static constexpr Guid iid = Guid::of("{4C1E7A3B-9D2F-4E8A-B6C5-0F1E2D3C4B5A}");
  // The class whose in-process object the receiver makes.
  virtual Guid class_id() = 0;
  virtual Variant save_state() = 0;
  // Takes over a state save_state of an object of the same class answered.
  virtual void load_state(const Variant &state) = 0;
};

}  // namespace com
