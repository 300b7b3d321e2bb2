// Basic's conversion and inspection functions.
#include <cfloat>
#include <cmath>

#include "com/array.h"
#include "com/basic.h"
#include "com/error.h"
#include "number_text.h"
#include "text_case.h"

namespace com {
namespace {

// An object used as a value stands for its default member.
Variant value_of(const Variant &value) {
  if (value.is_array() || !value.is_object()) return value.deref();
  Ptr<IDispatch> object = value.object();
  if (!object) raise(err::object_not_set);
  return object->Invoke(DISPID_VALUE, invoke_get | invoke_method, {});
}

// The number a value stands for: 94 for Null, 13 for what holds none.
double to_number(const Variant &input) {
  // Most arguments are plain values: only references and objects need a value of their own.
  Variant own;
  // Points at the input itself where possible, so a long string is not copied just to be parsed;
  // own must live as long as value is used.
  const Variant *value = &input;
  if (input.is_ref() || input.is_object()) {
    own = value_of(input);
    value = &own;
  }
  // Tested before type(), because an array has no single value to convert. An object whose default
  // member gives an array also ends here.
  if (value->is_array()) raise(err::type_mismatch);
  switch (value->type()) {
    case VarType::Empty: return 0.0;
    case VarType::Null: raise(err::invalid_null);
    case VarType::String: {
      double number = 0.0;
      NumberText parsed = parse_number(value->str(), number);
      if (parsed == NumberText::overflow) raise(err::overflow);
      if (parsed == NumberText::none) raise(err::type_mismatch);
      return number;
    }
    case VarType::Error:
    case VarType::Object: raise(err::type_mismatch);
    default: return value->number();
  }
}

// Rounds half to even and checks the range of the target type.
double whole_in_range(const Variant &value, double lowest, double highest) {
  double number = to_number(value);
  // With the default rounding mode 2.5 gives 2 and 3.5 gives 4. The range is tested after
  // rounding, so for CByte 255.4 passes as 255 while 255.5 becomes 256 and overflows.
  double whole = std::nearbyint(number);
  // Written as a negated test so that NaN, for which both comparisons are false, overflows too
  // instead of reaching an integer cast.
  if (!(whole >= lowest && whole <= highest)) raise(err::overflow);
  return whole;
}

}  // namespace

// Objects are replaced by their default member first; if that is itself an object, the result is a
// type mismatch. Empty gives an empty string, while Null raises.
std::string CStr(const Variant &input) {
  Variant value = value_of(input);
  if (value.is_array()) raise(err::type_mismatch);
  switch (value.type()) {
    case VarType::Empty: return {};
    case VarType::Null: raise(err::invalid_null);
    case VarType::String: return value.str();
    case VarType::Boolean: return value.raw_boolean() != 0 ? "True" : "False";
    // A Single is written with 7 digits and a Double with 15, in line with what each type can
    // hold.
    case VarType::Single: return format_number(value.number(), 7);
    case VarType::Double: return format_number(value.number(), 15);
    case VarType::Date: return format_date(value.number());
    case VarType::Error: return "Error " + std::to_string(error_number(value.error_code()));
    case VarType::Object: raise(err::type_mismatch);
    default: return std::to_string(static_cast<int32_t>(value.number()));
  }
}

bool CBool(const Variant &input) {
  Variant value = value_of(input);
  if (!value.is_array() && value.type() == VarType::String) {
    // These two words are tried before the numeric reading, which would reject them. Other strings
    // must hold a number: "2" gives true, and text without a number raises a type mismatch.
    if (same_text_1252(value.str(), "True")) return true;
    if (same_text_1252(value.str(), "False")) return false;
  }
  return to_number(value) != 0.0;
}

uint8_t CByte(const Variant &value) { return static_cast<uint8_t>(whole_in_range(value, 0, 255)); }

int16_t CInt(const Variant &value) { return static_cast<int16_t>(whole_in_range(value, INT16_MIN, INT16_MAX)); }

int32_t CLng(const Variant &value) { return static_cast<int32_t>(whole_in_range(value, INT32_MIN, INT32_MAX)); }

float CSng(const Variant &value) {
  double number = to_number(value);
  // Only finite values are tested: 1e39 overflows, while an infinity or NaN passes into the float
  // unchanged.
  if (std::isfinite(number) && std::fabs(number) > FLT_MAX) raise(err::overflow);
  return static_cast<float>(number);
}

double CDbl(const Variant &value) { return to_number(value); }

// Reads the number at the start of the text and gives 0 where there is none; unlike CDbl it does
// not raise for text without a number, but overflow still raises.
double Val(std::string_view text) {
  double number = 0.0;
  NumberText parsed = parse_number_prefix(text, number);
  if (parsed == NumberText::overflow) raise(err::overflow);
  return parsed == NumberText::ok ? number : 0.0;
}

std::string Hex(const Variant &input) {
  Variant value = value_of(input);
  if (value.is_empty()) return "0";
  uint32_t bits = 0;
  if (!value.is_array() && (value.type() == VarType::Integer || value.type() == VarType::Byte ||
                            value.type() == VarType::Boolean)) {
    // Narrow types keep 16 bits, so an Integer of -1 gives FFFF, whereas a Long of -1 takes the
    // other branch and gives FFFFFFFF.
    bits = static_cast<uint16_t>(static_cast<int16_t>(value.number()));
  } else {
    bits = static_cast<uint32_t>(CLng(value));
  }
  char text[16];
  std::snprintf(text, sizeof text, "%X", bits);
  return text;
}

bool IsNumeric(const Variant &input) {
  // Only dereferences: an object is not asked for its default member and counts as not numeric,
  // though CDbl might convert it. Dates are not numeric either, nor are strings whose number
  // overflows.
  Variant value = input.deref();
  if (value.is_array()) return false;
  switch (value.type()) {
    case VarType::Empty:
    case VarType::Boolean:
    case VarType::Byte:
    case VarType::Integer:
    case VarType::Long:
    case VarType::Single:
    case VarType::Double: return true;
    case VarType::String: {
      double number = 0.0;
      return parse_number(value.str(), number) == NumberText::ok;
    }
    default: return false;
  }
}

bool IsMissing(const Variant &value) { return value.is_missing(); }
bool IsEmpty(const Variant &value) { return value.is_empty(); }
bool IsNull(const Variant &value) { return value.is_null(); }
bool IsArray(const Variant &value) { return value.is_array(); }
bool IsObject(const Variant &value) { return value.is_object(); }

}  // namespace com
