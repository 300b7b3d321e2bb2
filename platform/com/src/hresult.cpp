// How failure codes and the error numbers Basic shows for them map onto each other.
#include "com/hresult.h"

#include "com/error.h"

namespace com {
namespace {

constexpr uint32_t control_facility = 0x800A0000u;

struct CodeNumber {
  int32_t code;
  int32_t number;
};

// The failure codes that Basic shows as one of its own errors.
constexpr CodeNumber basic_codes[] = {
    {DISP_E_MEMBERNOTFOUND, err::no_member},
    {DISP_E_UNKNOWNNAME, err::no_member},
    {DISP_E_BADPARAMCOUNT, err::wrong_arguments},
    {DISP_E_PARAMNOTOPTIONAL, err::argument_not_optional},
    {DISP_E_TYPEMISMATCH, err::type_mismatch},
    {DISP_E_OVERFLOW, err::overflow},
    {DISP_E_BADINDEX, err::subscript},
    {DISP_E_DIVBYZERO, err::division_by_zero},
    {E_OUTOFMEMORY, err::out_of_memory},
    {E_NOINTERFACE, err::no_interface},
    {E_INVALIDARG, err::invalid_call},
    {REGDB_E_CLASSNOTREG, err::cannot_create},
    {CLASS_E_CLASSNOTAVAILABLE, err::cannot_create},
    {CO_E_SERVER_EXEC_FAILURE, err::cannot_create},
};

}  // namespace

int32_t error_number(int32_t code) {
  uint32_t bits = static_cast<uint32_t>(code);
  if ((bits & 0xFFFF0000u) == control_facility && (bits & 0xFFFFu) != 0) return static_cast<int32_t>(bits & 0xFFFFu);
  for (const CodeNumber &entry : basic_codes) {
    if (entry.code == code) return entry.number;
  }
  return code;
}

int32_t error_code(int32_t number) {
  if (number > 0 && number <= 0xFFFF) return static_cast<int32_t>(control_facility | static_cast<uint32_t>(number));
  return number;
}

}  // namespace com
