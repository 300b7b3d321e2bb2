// Late binding: members called by name or dispatch id, with their arguments as Variants.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "com/unknown.h"

namespace com {

class Variant;

using DispId = int32_t;
inline constexpr DispId DISPID_VALUE = 0;       // the default member
inline constexpr DispId DISPID_UNKNOWN = -1;
inline constexpr DispId DISPID_NEWENUM = -4;    // the enumerator For Each asks for

// How a member is called: a method or property get (Basic asks for either when it reads
// obj.Name), a property let (a value) or a property set (an object).
enum InvokeKind : uint16_t {
  invoke_method = 1,
  invoke_get = 2,
  invoke_let = 4,
  invoke_set = 8,
};

class IDispatch : public IUnknown {
 public:
  static constexpr Guid iid = Guid::of("{00020400-0000-0000-C000-000000000046}");

  // The dispatch id of a member name, compared in any case; throws 438 for a name not there.
  virtual DispId GetIDOfName(std::string_view name) = 0;
  // Calls member id as kind (a combination of InvokeKind) with args in their written order; a
  // let or set passes the value as the last argument. A by-reference argument is a Variant that
  // refers to the caller's variable. Answers the result (Empty for none); throws com::Error.
  virtual Variant Invoke(DispId id, uint16_t kind, std::span<Variant> args) = 0;
};

}  // namespace com
