// The value type of late-bound calls: Empty, Null, Missing, Boolean, Byte, Integer, Long,
// Single, Double, Date, String, Object (Nothing is an Object without a pointer), Error, arrays
// with explicit bounds, and references to a caller's variable.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>

#include "com/dispatch.h"

namespace com {

class Array;

// The type codes Basic's VarType answers; an array answers array + its element type.
enum class VarType : uint16_t {
  Empty = 0,
  Null = 1,
  Integer = 2,
  Long = 3,
  Single = 4,
  Double = 5,
  Date = 7,
  String = 8,
  Object = 9,
  Error = 10,
  Boolean = 11,
  Variant = 12,
  Byte = 17,
};
inline constexpr uint16_t vartype_array = 0x2000;

// Basic's Boolean values.
inline constexpr int16_t vb_true = -1;
inline constexpr int16_t vb_false = 0;

class Variant {
 public:
  Variant() = default;  // Empty
  Variant(bool value) : type_(VarType::Boolean), value_(static_cast<int16_t>(value ? vb_true : vb_false)) {}
  Variant(uint8_t value) : type_(VarType::Byte), value_(value) {}
  Variant(int16_t value) : type_(VarType::Integer), value_(value) {}
  Variant(int32_t value) : type_(VarType::Long), value_(value) {}
  Variant(float value) : type_(VarType::Single), value_(value) {}
  Variant(double value) : type_(VarType::Double), value_(value) {}
  Variant(std::string value) : type_(VarType::String), value_(std::move(value)) {}
  Variant(std::string_view value) : Variant(std::string(value)) {}
  Variant(const char *value) : Variant(std::string(value)) {}
  // An object, or Nothing for a null pointer.
  Variant(Ptr<IDispatch> object);
  // An object held through another of its interfaces: its late-bound interface is kept.
  template <class I>
    requires(std::is_base_of_v<IUnknown, I> && !std::is_same_v<I, IDispatch>)
  Variant(const Ptr<I> &object) : Variant(query<IDispatch>(object)) {}
  Variant(Array array);

  Variant(const Variant &other);
  Variant(Variant &&other) noexcept;
  Variant &operator=(const Variant &other);
  Variant &operator=(Variant &&other) noexcept;
  ~Variant();

  static Variant null();
  // What an omitted optional argument holds: the Error DISP_E_PARAMNOTFOUND.
  static Variant missing();
  static Variant error(int32_t code);
  static Variant nothing();
  // A Boolean with its raw 16-bit value kept (a True stored as 1 stays 1).
  static Variant boolean(int16_t raw);
  // A Date: days since 30 December 1899, the fraction the time of day.
  static Variant date(double days);

  // A reference to a caller's variable. Writing through it (assign) converts the value to the
  // variable's type; a Variant variable takes any value.
  static Variant ref(Variant &target);
  static Variant ref(int16_t &target);
  static Variant ref(int32_t &target);
  static Variant ref(uint8_t &target);
  static Variant ref(float &target);
  static Variant ref(double &target);
  static Variant ref(std::string &target);
  static Variant ref(Ptr<IDispatch> &target);
  // A reference to a Boolean variable (its raw 16-bit value).
  static Variant ref_boolean(int16_t &target);

  // The type of the value, looked through a reference; an array answers VarType::Variant or
  // its element type here, and is_array says it is one.
  VarType type() const {
    const Variant *referenced = variable();
    return referenced != nullptr ? referenced->type_ : type_;
  }
  // Basic's VarType: type(), plus vartype_array for an array.
  uint16_t vartype() const;
  bool is_ref() const { return std::holds_alternative<Ref>(value_); }
  bool is_array() const { return std::holds_alternative<ArrayBox>(target().value_); }
  bool is_empty() const { return type() == VarType::Empty; }
  bool is_null() const { return type() == VarType::Null; }
  bool is_missing() const;
  bool is_object() const { return type() == VarType::Object && !is_array(); }
  bool is_nothing() const;

  // The value itself: a copy of the referenced variable for a reference, else this value.
  Variant deref() const;
  // The caller's Variant variable this refers to; nullptr when this is no reference to a Variant.
  Variant *ref_variable() const { return const_cast<Variant *>(variable()); }
  // Writes value: through a reference to the caller's variable, converted to its type (13 when
  // it does not convert), else replacing this value.
  void assign(const Variant &value);

  // The raw values of the exact type (looked through a reference); 13 for another type.
  int16_t raw_boolean() const;
  int32_t error_code() const;
  const std::string &str() const;
  Ptr<IDispatch> object() const;  // null for Nothing
  const Array &array() const;
  Array &array();  // the array itself, or the caller's through a reference

  // For the conversions: the stored number as a double, for every numeric type, Boolean and
  // Date; only for those.
  double number() const;

 private:
  struct Ref {
    void *target;
    VarType type;  // VarType::Variant for a Variant variable
  };
  struct ArrayBox {
    std::unique_ptr<Array> array;
    ArrayBox(Array array);
    ArrayBox(const ArrayBox &other);
    ArrayBox(ArrayBox &&) noexcept = default;
    ArrayBox &operator=(const ArrayBox &other);
    ArrayBox &operator=(ArrayBox &&) noexcept = default;
    ~ArrayBox();
  };
  using Value = std::variant<std::monostate, int16_t, int32_t, uint8_t, float, double, std::string,
                             Ptr<IDispatch>, ArrayBox, Ref>;

  Variant(VarType type, Value value);
  // The referenced Variant variable, else nullptr.
  const Variant *variable() const {
    const Ref *ref = std::get_if<Ref>(&value_);
    return ref != nullptr && ref->type == VarType::Variant ? static_cast<const Variant *>(ref->target) : nullptr;
  }
  // This, or the referenced Variant variable.
  const Variant &target() const {
    const Variant *referenced = variable();
    return referenced != nullptr ? *referenced : *this;
  }
  void write_typed(const Ref &ref, const Variant &value);

  VarType type_ = VarType::Empty;
  Value value_;
};

}  // namespace com
