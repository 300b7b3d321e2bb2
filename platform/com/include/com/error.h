// Run-time errors: number, source and description, raised as com::Error and passed on unchanged
// by every layer they cross.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

#include "com/hresult.h"

namespace com {

// Basic run-time error numbers that the layer raises.
namespace err {
inline constexpr int32_t invalid_call = 5;           // "Invalid procedure call or argument"
inline constexpr int32_t overflow = 6;               // "Overflow"
inline constexpr int32_t out_of_memory = 7;          // "Out of memory"
inline constexpr int32_t subscript = 9;              // "Subscript out of range"
inline constexpr int32_t fixed_array = 10;           // "This array is fixed or temporarily locked"
inline constexpr int32_t division_by_zero = 11;      // "Division by zero"
inline constexpr int32_t type_mismatch = 13;         // "Type mismatch"
inline constexpr int32_t object_not_set = 91;        // "Object variable or With block variable not set"
inline constexpr int32_t invalid_null = 94;          // "Invalid use of Null"
inline constexpr int32_t object_required = 424;      // "Object required"
inline constexpr int32_t cannot_create = 429;        // "ActiveX component can't create object"
inline constexpr int32_t no_interface = 430;         // "Class does not support Automation or ..."
inline constexpr int32_t no_member = 438;            // "Object doesn't support this property or method"
inline constexpr int32_t no_action = 445;            // "Object doesn't support this action"
inline constexpr int32_t automation = 440;           // "Automation error"
inline constexpr int32_t argument_not_optional = 449;  // "Argument not optional"
inline constexpr int32_t wrong_arguments = 450;      // "Wrong number of arguments or invalid property assignment"
inline constexpr int32_t duplicate_key = 457;        // "This key is already associated with an element of this collection"
inline constexpr int32_t server_unavailable = 462;   // "The remote server machine does not exist or is unavailable"
}  // namespace err

// Basic's text for an error number; "Application-defined or object-defined error" for a number
// it has none for.
std::string_view error_text(int32_t number);

// The name errors of this process carry as their source when none is given: the program's
// name, or what set_default_source gave.
const std::string &default_source();
void set_default_source(std::string source);

class Error : public std::exception {
 public:
  // A Basic error with its text, from this program.
  explicit Error(int32_t number);
  // A Basic error with its text, from source.
  Error(int32_t number, std::string source);
  Error(int32_t number, std::string source, std::string description);

  // As Err.Number shows it: a Basic error number, or a failure code (E_FAIL is -2147467259).
  int32_t number() const { return number_; }
  const std::string &source() const { return source_; }
  const std::string &description() const { return description_; }
  // The failure code that carries the number across the layer.
  int32_t code() const { return error_code(number_); }

  const char *what() const noexcept override { return description_.c_str(); }

 private:
  int32_t number_;
  std::string source_;
  std::string description_;
};

// Throws the Basic error number from this program.
[[noreturn]] void raise(int32_t number);
// Throws the Basic error number from source.
[[noreturn]] void raise(int32_t number, std::string source);

}  // namespace com
