// QorvLibrary.CStringProcessing over the text helpers of string_processing.h.
#include <algorithm>

#include "com/array.h"
#include "com/basic.h"
#include "interfaces/string_processing.h"
#include "items.h"
#include "library_classes.h"
#include "objects/field_list.h"
#include "objects/string_processing.h"

namespace objects {
namespace {

// An omitted argument gives the default; a passed one goes through CStr, so an empty text that is
// passed stays empty and does not become the default.
std::string text_or(const com::Variant &value, const char *omitted) {
  return value.is_missing() ? std::string(omitted) : com::CStr(value);
}

std::string delimiter_of(const com::Variant &delimiter) { return text_or(delimiter, ","); }

bool flag_of(const com::Variant &value) { return !value.is_missing() && com::CBool(value); }

// Names in row 1 and values in row 2 of (0 To 2, 0 To n).
com::Variant pairs_of(const std::vector<NameValue> &items) {
  // Row 0 and column 0 are left unset. With no items the array is (0 To 2, 0 To 0), so a loop from
  // column 1 to the upper bound runs zero times.
  com::Array array(com::VarType::Variant, {{0, 2}, {0, static_cast<int32_t>(items.size())}});
  for (size_t i = 0; i < items.size(); ++i) {
    array.set({1, static_cast<int32_t>(i + 1)}, com::Variant(items[i].first));
    array.set({2, static_cast<int32_t>(i + 1)}, com::Variant(items[i].second));
  }
  return com::Variant(std::move(array));
}

// The reference leads into value, so value has to outlive every use of the result.
const com::Array &array_of(const com::Variant &value) {
  if (!value.is_array()) com::raise(com::err::type_mismatch);
  return value.array();
}

// The texts of elements 1 (or the lower bound, when higher) to the upper bound of a list.
std::vector<std::string> list_texts(const com::Variant &list) {
  const com::Array &array = array_of(list);
  std::vector<std::string> texts;
  // An array (0 To 3) is read from index 1 and its element 0 is passed over; an array (3 To 5) is
  // read from 3.
  for (int32_t i = std::max(1, array.lbound()); i <= array.ubound(); ++i) texts.push_back(com::CStr(array.get({i})));
  return texts;
}

// The columns from 1 of a two-dimensional array.
int32_t first_column(const com::Array &array) { return std::max(1, array.lbound(2)); }

// The smallest or largest number of a list, or of a single value. Empty elements are skipped, a
// value that is not numeric raises a type mismatch, and a list without any number gives 0.
double extreme(const com::Variant &list, bool largest) {
  double best = 0;
  bool any = false;
  auto take = [&](const com::Variant &value) {
    if (value.is_empty()) return;
    if (!com::IsNumeric(value)) com::raise(com::err::type_mismatch);
    double number = com::CDbl(value);
    // The flag lets the first number in whatever its size. For the smallest of 5 and 7, 5 replaces
    // the initial 0 and 7 is then not below 5; without the flag the 0 would win.
    if (!any || (largest ? number > best : number < best)) best = number;
    any = true;
  };
  if (!list.is_array()) {
    take(list.deref());
  } else {
    const com::Array &array = list.array();
    // Goes over the elements by flat position, so the lower bound and the number of dimensions do
    // not matter. Unlike list_texts this includes index 0, which list_of leaves Empty and take
    // skips.
    for (int64_t i = 0; i < array.size(); ++i) take(array.at(i));
  }
  return best;
}

// Holds no state, so each call depends on its arguments alone. Lists go out through list_of and
// name and value pairs through pairs_of, both filled from index 1, and the methods that take such
// arrays back start at index 1 too.
class CStringProcessing final : public com::Object<CStringProcessing, qv::IStringProcessing> {
 public:
  com::Variant Split(const std::string &text, const com::Variant &delimiter) override {
    return list_of(split(text, delimiter_of(delimiter)));
  }
  std::string Join(const com::Variant &list, const com::Variant &delimiter) override {
    return join(list_texts(list), delimiter_of(delimiter));
  }
  // Works because ArrayIndex starts at index 1 or higher, which leaves 0 free to mean that the
  // text is absent.
  bool ArrayContains(const com::Variant &list, const std::string &text) override { return ArrayIndex(list, text) > 0; }
  // Compares exactly, letter case included, and answers the array's own index and not a count from
  // the start: a match in the first element of (3 To 5) gives 3.
  int32_t ArrayIndex(const com::Variant &list, const std::string &text) override {
    const com::Array &array = array_of(list);
    for (int32_t i = std::max(1, array.lbound()); i <= array.ubound(); ++i) {
      if (com::CStr(array.get({i})) == text) return i;
    }
    return 0;
  }
  int32_t CountOf(const std::string &text, const std::string &find) override {
    // An empty text is found at every position and has no length to step over, so the loop below
    // would never end.
    if (find.empty()) return 0;
    int32_t count = 0;
    // Each search resumes after the whole match, so overlapping matches are not counted: "aa" in
    // "aaaa" is found at 0 and 2 and gives 2.
    for (size_t at = text.find(find); at != std::string::npos; at = text.find(find, at + find.size())) ++count;
    return count;
  }
  std::string RemoveTrailingDelimiter(const std::string &text, const com::Variant &delimiter) override {
    return remove_trailing(text, delimiter_of(delimiter));
  }
  std::string ReplaceAll(const std::string &text, const std::string &find, const std::string &replacement) override {
    return replace_all(text, find, replacement);
  }
  double Smallest(const com::Variant &list) override { return extreme(list, false); }
  double Largest(const com::Variant &list) override { return extreme(list, true); }

  std::string BuildItems(const com::Variant &names, const com::Variant &values) override {
    std::vector<std::string> name_texts = list_texts(names), value_texts = list_texts(values);
    std::vector<NameValue> items;
    // The names decide the number of items: a name without a value gets an empty text, and values
    // beyond the last name are dropped.
    for (size_t i = 0; i < name_texts.size(); ++i) {
      items.emplace_back(name_texts[i], i < value_texts.size() ? value_texts[i] : std::string());
    }
    return items_text(items);
  }
  com::Variant ItemsToArray(const std::string &text) override { return pairs_of(parse_items(text)); }
  com::Variant ParseErrorText(const std::string &text) override { return pairs_of(parse_error_text(text)); }
  std::string ArrayToItems(const com::Variant &pairs) override {
    const com::Array &array = array_of(pairs);
    std::vector<NameValue> items;
    for (int32_t k = first_column(array); k <= array.ubound(2); ++k) {
      items.emplace_back(com::CStr(array.get({1, k})), com::CStr(array.get({2, k})));
    }
    return items_text(items);
  }
  // The value in row 2 under the first exact match of the name in row 1. A match with an empty
  // value gives that empty value; absent is used when no column matches.
  std::string LookupValue(const com::Variant &pairs, const std::string &name, const com::Variant &absent) override {
    int32_t column = FindInRow(pairs, 1, name);
    if (column > 0) return com::CStr(array_of(pairs).get({2, column}));
    return absent.is_missing() ? std::string() : com::CStr(absent);
  }
  int32_t FindInRow(const com::Variant &table, int32_t row, const std::string &text) override {
    const com::Array &array = array_of(table);
    for (int32_t k = first_column(array); k <= array.ubound(2); ++k) {
      // ToText turns Empty and Null cells into "", so they can be compared, and a search for ""
      // stops at the first such cell.
      if (ToText(array.get({row, k})) == text) return k;
    }
    return 0;
  }
  std::string Escape(const std::string &text, const com::Variant &specials) override {
    // Without the argument five characters are special: backslash, slash, exclamation mark, equals
    // sign and at sign. A passed text replaces that set and does not add to it.
    return escape(text, specials.is_missing() ? std::string("\\/!=@") : com::CStr(specials));
  }
  std::string Unescape(const std::string &text) override { return unescape(text); }
  std::string ToText(const com::Variant &value) override {
    return value.is_empty() || value.is_null() ? std::string() : com::CStr(value);
  }
  std::string CleanPath(const std::string &path) override {
    std::string_view text = path;
    size_t first = text.find_first_not_of(' ');
    // Trims spaces at both ends, no other white space. For "  ab " the first kept position is 2
    // and the last is 3, so 3 - 2 + 1 = 2 characters stay; a path of spaces alone becomes empty.
    text = first == std::string_view::npos ? std::string_view{} : text.substr(first, text.find_last_not_of(' ') - first + 1);
    // One trailing separator goes, so "a//" becomes "a/". The size test keeps a path that is just
    // "/".
    if (text.size() > 1 && (text.back() == '/' || text.back() == '\\')) text.remove_suffix(1);
    return std::string(text);
  }

  bool ContainsAnyOf(const std::string &text, const std::string &characters) override {
    return contains_any_of(text, characters);
  }
  com::Variant PathSplit(const std::string &text, const com::Variant &separator) override {
    return list_of(split(text, text_or(separator, "/")));
  }
  com::Variant ScanVariables(const std::string &text, const com::Variant &keep_repeats, const com::Variant &opening,
                             const com::Variant &closing) override {
    std::string open = text_or(opening, "{"), close = text_or(closing, "}");
    // Markers that are passed but empty are refused before the scan, since they could not delimit
    // a name.
    if (open.empty() || close.empty()) throw com::Error(com::err::invalid_call, "CStringProcessing:ScanVariables");
    return list_of(scan_names(text, flag_of(keep_repeats), open, close));
  }
  com::Variant UnionLists(const com::Variant &list, const com::Variant &list2, const com::Variant &keep_repeats) override {
    std::vector<std::string> names = list_texts(list);
    bool repeats = flag_of(keep_repeats);
    // Each name is checked against the list as it grows, so repeats within list2 are dropped as
    // well, while those already in the first list stay: a, a joined with b, b, a gives a, a, b.
    for (std::string &name : list_texts(list2)) {
      if (repeats || std::find(names.begin(), names.end(), name) == names.end()) names.push_back(std::move(name));
    }
    return list_of(names);
  }
  com::Variant ParseFieldList(const com::Variant &text, const com::Variant &) override {
    // Empty or Null text is parsed as "", because ToText does not pass either on to CStr.
    return pairs_of(parse_field_list(ToText(text)));
  }
  com::Variant ParseAttributeList(const com::Variant &text) override { return pairs_of(parse_field_list(ToText(text))); }
  // Takes the character set first and the text second, the reverse of Escape, and hands them to
  // the same escape helper.
  std::string FilterPathCharacters(const std::string &characters, const std::string &text) override {
    return escape(text, characters);
  }
};

}  // namespace

const com::ClassInfo string_processing_class{
    {.clsid = com::Guid::of("{20566E43-7269-47E7-8B84-210C0F3E2E89}"),
     .description = "CStringProcessing Class",
     .progid = "QorvLibrary.CStringProcessing",
     .typelib = library_typelib},
    &com::create_object<CStringProcessing>};

}  // namespace objects
