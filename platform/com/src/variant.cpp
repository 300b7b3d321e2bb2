// Variant values, references to a caller's variable, and writing through them.
#include "com/variant.h"

#include "com/array.h"
#include "com/basic.h"
#include "com/error.h"

namespace com {

Variant::ArrayBox::ArrayBox(Array value) : array(std::make_unique<Array>(std::move(value))) {}
// Copying a box copies the Array in it, so two Variants never own the same Array object.
Variant::ArrayBox::ArrayBox(const ArrayBox &other) : array(std::make_unique<Array>(*other.array)) {}
Variant::ArrayBox &Variant::ArrayBox::operator=(const ArrayBox &other) {
  // The copy is made before the old array is released, which keeps self-assignment working.
  array = std::make_unique<Array>(*other.array);
  return *this;
}
// Defined here because deleting through unique_ptr needs the complete Array type, which
// com/array.h supplies.
Variant::ArrayBox::~ArrayBox() = default;

Variant::Variant(VarType type, Value value) : type_(type), value_(std::move(value)) {}
Variant::Variant(Ptr<IDispatch> object) : type_(VarType::Object), value_(std::move(object)) {}
// An array Variant carries its element type in type_; only the ArrayBox in value_ tells it from a
// single value. Members are initialised in the order of their declaration, so type_ has to be
// declared before value_, or element_type() would be asked of an array already moved from.
Variant::Variant(Array array) : type_(array.element_type()), value_(ArrayBox(std::move(array))) {}
Variant::Variant(const Variant &other) = default;
Variant::Variant(Variant &&other) noexcept = default;
Variant &Variant::operator=(const Variant &other) = default;
Variant &Variant::operator=(Variant &&other) noexcept = default;
Variant::~Variant() = default;

Variant Variant::null() { return Variant(VarType::Null, std::monostate{}); }
// An omitted argument is an Error value with this particular code, which is what is_missing()
// looks for.
Variant Variant::missing() { return error(DISP_E_PARAMNOTFOUND); }
Variant Variant::error(int32_t code) { return Variant(VarType::Error, code); }
Variant Variant::nothing() { return Variant(Ptr<IDispatch>()); }
Variant Variant::boolean(int16_t raw) { return Variant(VarType::Boolean, raw); }
Variant Variant::date(double days) { return Variant(VarType::Date, days); }

// A reference holds a bare pointer and owns nothing, so the target must outlive it and every copy
// of it.
Variant Variant::ref(Variant &target) {
  // A reference to a reference refers to the same variable.
  if (target.is_ref()) return target;
  return Variant(VarType::Variant, Ref{&target, VarType::Variant});
}
Variant Variant::ref(int16_t &target) { return Variant(VarType::Integer, Ref{&target, VarType::Integer}); }
Variant Variant::ref(int32_t &target) { return Variant(VarType::Long, Ref{&target, VarType::Long}); }
Variant Variant::ref(uint8_t &target) { return Variant(VarType::Byte, Ref{&target, VarType::Byte}); }
Variant Variant::ref(float &target) { return Variant(VarType::Single, Ref{&target, VarType::Single}); }
Variant Variant::ref(double &target) { return Variant(VarType::Double, Ref{&target, VarType::Double}); }
Variant Variant::ref(std::string &target) { return Variant(VarType::String, Ref{&target, VarType::String}); }
Variant Variant::ref(Ptr<IDispatch> &target) { return Variant(VarType::Object, Ref{&target, VarType::Object}); }
// Has its own name because Boolean and Integer variables are both int16_t, and an overload
// couldn't tell them apart.
Variant Variant::ref_boolean(int16_t &target) { return Variant(VarType::Boolean, Ref{&target, VarType::Boolean}); }

uint16_t Variant::vartype() const {
  uint16_t code = static_cast<uint16_t>(type());
  return is_array() ? static_cast<uint16_t>(code | vartype_array) : code;
}

// The type is tested first because error_code() raises for anything but an Error.
bool Variant::is_missing() const { return type() == VarType::Error && error_code() == DISP_E_PARAMNOTFOUND; }

bool Variant::is_nothing() const { return is_object() && !object(); }

// Returns a copy of the value referred to, or of this Variant when it is no reference. It follows
// one level, which suffices because ref() never builds a reference to a reference.
Variant Variant::deref() const {
  const Ref *ref = std::get_if<Ref>(&value_);
  if (ref == nullptr) return *this;
  switch (ref->type) {
    case VarType::Variant: return *static_cast<const Variant *>(ref->target);
    case VarType::Integer: return Variant(*static_cast<const int16_t *>(ref->target));
    // Goes through boolean() because the plain int16_t constructor would make an Integer of it.
    case VarType::Boolean: return boolean(*static_cast<const int16_t *>(ref->target));
    case VarType::Long: return Variant(*static_cast<const int32_t *>(ref->target));
    case VarType::Byte: return Variant(*static_cast<const uint8_t *>(ref->target));
    case VarType::Single: return Variant(*static_cast<const float *>(ref->target));
    case VarType::Double: return Variant(*static_cast<const double *>(ref->target));
    case VarType::Date: return date(*static_cast<const double *>(ref->target));
    case VarType::String: return Variant(*static_cast<const std::string *>(ref->target));
    case VarType::Object: return Variant(*static_cast<const Ptr<IDispatch> *>(ref->target));
    default: raise(err::type_mismatch);
  }
}

// Converts the value to the type of the caller's variable, so the variable keeps its type. A
// failing conversion raises before the store and leaves the variable as it was.
void Variant::write_typed(const Ref &ref, const Variant &value) {
  switch (ref.type) {
    // Dereferenced so that the caller's variable receives a value and not a pointer to some other
    // variable.
    case VarType::Variant: *static_cast<Variant *>(ref.target) = value.deref(); break;
    case VarType::Integer: *static_cast<int16_t *>(ref.target) = CInt(value); break;
    // Any true value is stored as vb_true, so an odd raw value such as 1 isn't carried over.
    case VarType::Boolean: *static_cast<int16_t *>(ref.target) = CBool(value) ? vb_true : vb_false; break;
    case VarType::Long: *static_cast<int32_t *>(ref.target) = CLng(value); break;
    case VarType::Byte: *static_cast<uint8_t *>(ref.target) = CByte(value); break;
    case VarType::Single: *static_cast<float *>(ref.target) = CSng(value); break;
    case VarType::Double:
    case VarType::Date: *static_cast<double *>(ref.target) = CDbl(value); break;
    case VarType::String: *static_cast<std::string *>(ref.target) = CStr(value); break;
    case VarType::Object: {
      // Objects are not converted. The array test is needed because an array of objects also
      // reports the type Object.
      if (value.type() != VarType::Object || value.is_array()) raise(err::type_mismatch);
      *static_cast<Ptr<IDispatch> *>(ref.target) = value.object();
      break;
    }
    default: raise(err::type_mismatch);
  }
}

// Writes through a reference, where operator= would replace the reference itself. With a Long n,
// Variant::ref(n).assign("12") stores 12 in n. A Variant that is no reference takes over both type
// and value.
void Variant::assign(const Variant &value) {
  if (const Ref *ref = std::get_if<Ref>(&value_)) {
    write_typed(*ref, value);
  } else {
    *this = value.deref();
  }
}

// Returns the 16 bits as stored: for boolean(1) that is 1, not -1. A reference to an int16_t is
// read here directly, because its target is not a Variant.
int16_t Variant::raw_boolean() const {
  if (type() != VarType::Boolean || is_array()) raise(err::type_mismatch);
  if (const Ref *ref = std::get_if<Ref>(&value_); ref != nullptr && ref->type == VarType::Boolean) {
    return *static_cast<const int16_t *>(ref->target);
  }
  return std::get<int16_t>(target().value_);
}

int32_t Variant::error_code() const {
  const Variant &value = target();
  if (value.type_ != VarType::Error) raise(err::type_mismatch);
  return std::get<int32_t>(value.value_);
}

// Does not convert: a number raises a type mismatch, unlike CStr. The result refers to the string
// inside the Variant or the caller's variable, so it is valid only while that string lives.
const std::string &Variant::str() const {
  if (const Ref *ref = std::get_if<Ref>(&value_); ref != nullptr && ref->type == VarType::String) {
    return *static_cast<const std::string *>(ref->target);
  }
  const std::string *text = std::get_if<std::string>(&target().value_);
  if (text == nullptr) raise(err::type_mismatch);
  return *text;
}

// Nothing comes back as a null pointer without an error; only a value that holds no object raises.
Ptr<IDispatch> Variant::object() const {
  if (const Ref *ref = std::get_if<Ref>(&value_); ref != nullptr && ref->type == VarType::Object) {
    return *static_cast<const Ptr<IDispatch> *>(ref->target);
  }
  const Ptr<IDispatch> *object = std::get_if<Ptr<IDispatch>>(&target().value_);
  if (object == nullptr) raise(err::type_mismatch);
  return *object;
}

// For a reference this is the caller's own array, so changes made through the other overload reach
// the caller's variable.
const Array &Variant::array() const {
  const ArrayBox *box = std::get_if<ArrayBox>(&target().value_);
  if (box == nullptr) raise(err::type_mismatch);
  return *box->array;
}

// as_const picks the const overload; without it this method would call itself forever.
Array &Variant::array() { return const_cast<Array &>(std::as_const(*this).array()); }

double Variant::number() const {
  // deref() turns a reference to a typed variable into a plain value, so the second call goes
  // straight on to the switch.
  if (is_ref() && variable() == nullptr) return deref().number();
  const Variant &value = target();
  switch (value.type_) {
    case VarType::Integer:
    case VarType::Boolean:
      // The type alone doesn't prove what is held: an Integer array has type_ Integer but holds an
      // ArrayBox. Such a value leaves the switch and raises a type mismatch, where std::get would
      // throw std::bad_variant_access.
      if (!std::holds_alternative<int16_t>(value.value_)) break;
      return std::get<int16_t>(value.value_);
    case VarType::Long:
      if (!std::holds_alternative<int32_t>(value.value_)) break;
      return std::get<int32_t>(value.value_);
    case VarType::Byte:
      if (!std::holds_alternative<uint8_t>(value.value_)) break;
      return std::get<uint8_t>(value.value_);
    case VarType::Single:
      if (!std::holds_alternative<float>(value.value_)) break;
      return std::get<float>(value.value_);
    case VarType::Double:
    case VarType::Date:
      if (!std::holds_alternative<double>(value.value_)) break;
      return std::get<double>(value.value_);
    default: break;
  }
  raise(err::type_mismatch);
}

}  // namespace com
