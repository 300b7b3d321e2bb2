// Errors and the texts Basic gives its run-time error numbers.
#include "com/error.h"

#include <cerrno>
#include <mutex>
#include <utility>

namespace com {
namespace {

struct ErrorText {
  int32_t number;
  std::string_view text;
};

// The lookup scans from the front, so the order of entries does not affect correctness, but if a
// number stood here twice only the first text would be found.
constexpr ErrorText error_texts[] = {
    {3, "Return without GoSub"},
    {5, "Invalid procedure call or argument"},
    {6, "Overflow"},
    {7, "Out of memory"},
    {9, "Subscript out of range"},
    {10, "This array is fixed or temporarily locked"},
    {11, "Division by zero"},
    {13, "Type mismatch"},
    {14, "Out of string space"},
    {28, "Out of stack space"},
    {35, "Sub or Function not defined"},
    {48, "Error in loading DLL"},
    {51, "Internal error"},
    {52, "Bad file name or number"},
    {53, "File not found"},
    {55, "File already open"},
    {57, "Device I/O error"},
    {58, "File already exists"},
    {61, "Disk full"},
    {62, "Input past end of file"},
    {67, "Too many files"},
    {68, "Device unavailable"},
    {70, "Permission denied"},
    {71, "Disk not ready"},
    {75, "Path/File access error"},
    {76, "Path not found"},
    {91, "Object variable or With block variable not set"},
    {92, "For loop not initialized"},
    {93, "Invalid pattern string"},
    {94, "Invalid use of Null"},
    {380, "Invalid property value"},
    {381, "Invalid property array index"},
    {382, "Set not supported at runtime"},
    {383, "Set not supported (read-only property)"},
    {385, "Need property array index"},
    {387, "Set not permitted"},
    {393, "Get not supported at runtime"},
    {394, "Get not supported (write-only property)"},
    {422, "Property not found"},
    {423, "Property or method not found"},
    {424, "Object required"},
    {429, "ActiveX component can't create object"},
    {430, "Class does not support Automation or does not support expected interface"},
    {432, "File name or class name not found during Automation operation"},
    {438, "Object doesn't support this property or method"},
    {440, "Automation error"},
    {445, "Object doesn't support this action"},
    {446, "Object doesn't support named arguments"},
    {447, "Object doesn't support current locale setting"},
    {448, "Named argument not found"},
    {449, "Argument not optional"},
    {450, "Wrong number of arguments or invalid property assignment"},
    {451, "Property let procedure not defined and property get procedure did not return an object"},
    {452, "Invalid ordinal"},
    {453, "Specified DLL function not found"},
    {454, "Code resource not found"},
    {455, "Code resource lock error"},
    {457, "This key is already associated with an element of this collection"},
    {459, "Object or class does not support the set of events"},
    {460, "Invalid clipboard format"},
    {461, "Method or data member not found"},
    {462, "The remote server machine does not exist or is unavailable"},
};

// Guards the name below. Its constructor is constexpr, so the mutex is ready before any dynamic
// initialisation runs.
std::mutex source_mutex;
// Starts as the short name of the running program, set on the first call. Being a local static, it
// exists even if an error is raised while other globals are still being built. It does not lock,
// so the functions below take source_mutex first.
std::string &source_name() {
  static std::string name = program_invocation_short_name;
  return name;
}

}  // namespace

// Number 11 gives "Division by zero"; a number not listed, such as 1000, gets the general text
// instead of failing. The views point to string literals and stay valid for the whole run.
std::string_view error_text(int32_t number) {
  for (const ErrorText &entry : error_texts) {
    if (entry.number == number) return entry.text;
  }
  return "Application-defined or object-defined error";
}

const std::string &default_source() {
  std::lock_guard lock(source_mutex);
  return source_name();
}

// Affects errors made afterwards; those already built keep the source they were given.
void set_default_source(std::string source) {
  std::lock_guard lock(source_mutex);
  source_name() = std::move(source);
}

// The shorter constructors fill in what is lacking and pass it on: this one adds the default
// source, the next one the text for the number, and the last one stores all three.
Error::Error(int32_t number) : Error(number, default_source()) {}

Error::Error(int32_t number, std::string source)
    : Error(number, std::move(source), std::string(error_text(number))) {}

// Takes the description as given, without consulting the table, so a caller can supply its own
// text for any number.
Error::Error(int32_t number, std::string source, std::string description)
    : number_(number), source_(std::move(source)), description_(std::move(description)) {}

// Always leaves by throwing, which callers rely on: Collection::position_of, for one, has no
// return after a failed key search.
void raise(int32_t number) { throw Error(number); }

// For callers that name the source themselves; the description still comes from the table.
void raise(int32_t number, std::string source) { throw Error(number, std::move(source)); }

}  // namespace com
