// The utility objects of QorvLibrary: string processing, file routines, GUIDs and prompt pages.
//
// Lists are texts of items separated by a delimiter ("," unless given); arrays of them count
// from 1 (element 0 Empty). A name/value array is two-dimensional: row 1 the names, row 2 the
// values, columns from 1.
#pragma once

#include <string>

#include "com/member_table.h"

namespace qv {

class IStringProcessing : public com::IDispatch {
 public:
  QV_COM_INTERFACE("{331A3E30-3FF3-11D3-B3D3-00600888A5C6}")
  // The items of text as an array from 1, empty items kept; "" gives an array (0 To 0).
  virtual com::Variant Split(const std::string &text, const com::Variant &delimiter) = 0;
  // Elements 1 to the upper bound joined by the delimiter.
  virtual std::string Join(const com::Variant &list, const com::Variant &delimiter) = 0;
  // Whether one of elements 1 to the upper bound equals text (exact).
  virtual bool ArrayContains(const com::Variant &list, const std::string &text) = 0;
  virtual std::string RemoveTrailingDelimiter(const std::string &text, const com::Variant &delimiter) = 0;
  virtual std::string ReplaceAll(const std::string &text, const std::string &find, const std::string &replacement) = 0;
  // The smallest and largest of the array's elements (Empty ones passed over); 13 for a value
  // that is not a number.
  virtual double Smallest(const com::Variant &list) = 0;
  virtual double Largest(const com::Variant &list) = 0;
  // Items name "=" value joined by ",", from two parallel arrays; names and values escaped
  // over ",=".
  virtual std::string BuildItems(const com::Variant &names, const com::Variant &values) = 0;
  // The items of such a text as a name/value array (0 To 2, 0 To n), unescaped.
  virtual com::Variant ItemsToArray(const std::string &text) = 0;
  // A name/value array as such a text.
  virtual std::string ArrayToItems(const com::Variant &pairs) = 0;
  // The value of the first column whose name is name (exact), or absent ("" when omitted).
  virtual std::string LookupValue(const com::Variant &pairs, const std::string &name, const com::Variant &absent) = 0;
  // The first column from 1 of a two-dimensional array whose element in row is text, or 0.
  virtual int32_t FindInRow(const com::Variant &table, int32_t row, const std::string &text) = 0;
  // Writes the characters of specials ("\/!=@" unless given) as "%" and two hex digits.
  virtual std::string Escape(const std::string &text, const com::Variant &specials) = 0;
  virtual std::string Unescape(const std::string &text) = 0;
  // A value as one text: Empty and Null give "".
  virtual std::string ToText(const com::Variant &value) = 0;
  // A file path without blanks at its ends and without a trailing separator.
  virtual std::string CleanPath(const std::string &path) = 0;
  // Whether text holds one of the characters.
  virtual bool ContainsAnyOf(const std::string &text, const std::string &characters) = 0;
  // The parts of a record path text (separated by "/" unless given) as an array from 1.
  virtual com::Variant PathSplit(const std::string &text, const com::Variant &separator) = 0;
  // The names referred to between the delimiters ("{" and "}" unless given) as an array from 1:
  // each non-empty text between an opening and the next closing delimiter, as written, in order;
  // an exact repeat is left out unless keep_repeats is True. 5 for an empty delimiter.
  virtual com::Variant ScanVariables(const std::string &text, const com::Variant &keep_repeats,
                                     const com::Variant &opening, const com::Variant &closing) = 0;
  // The elements of list from 1, then each element of list2 that is not among them (exact), or
  // every element of list2 with keep_repeats True; an array from 1.
  virtual com::Variant UnionLists(const com::Variant &list, const com::Variant &list2, const com::Variant &keep_repeats) = 0;
  // An author's field list (DESC='Tank, {N}',UNIT=m) as a name/value array (0 To 2, 0 To n); see
  // objects/field_list.h. The second argument is accepted for callers that pass it and changes
  // nothing.
  virtual com::Variant ParseFieldList(const com::Variant &text, const com::Variant &unused) = 0;
  // An author's attribute list, read by the same rules.
  virtual com::Variant ParseAttributeList(const com::Variant &text) = 0;
  // text with each of the characters escaped as a record path escapes them, so that it stands
  // inside one level of a path and reads back unchanged.
  virtual std::string FilterPathCharacters(const std::string &characters, const std::string &text) = 0;
  // The items of a structured error text as a name/value array: the part after the first "||",
  // items at ",", names up to their first "=", names and values trimmed of blanks, values
  // unescaped; a text without "||" gives (0 To 2, 0 To 0).
  virtual com::Variant ParseErrorText(const std::string &text) = 0;
  // The number of occurrences of find in text, not overlapping, from the start; 0 for an empty find.
  virtual int32_t CountOf(const std::string &text, const std::string &find) = 0;
  // The index of the first of elements 1 to the upper bound of a one-dimensional array that
  // equals text (exact), or 0.
  virtual int32_t ArrayIndex(const com::Variant &list, const std::string &text) = 0;
};

class IFileRoutines : public com::IDispatch {
 public:
  QV_COM_INTERFACE("{3C460EE5-210A-4C46-89D2-91EBD9510D35}")
  // Whether a file is there (either separator, names in any case); False for "".
  virtual bool FileExists(const std::string &path) = 0;
  // The name without its directory and extension.
  virtual std::string BaseName(const std::string &path) = 0;
  // The directory part, without the trailing separator; "" when there is none.
  virtual std::string DirectoryName(const std::string &path) = 0;
  // The path without one trailing "\" or "/", so that a relative part can follow a separator.
  virtual std::string NormalisePath(const std::string &path) = 0;
  // The extension of the file name without its dot; "" when it has none.
  virtual std::string Extension(const std::string &path) = 0;
  // The full path the user chose in an open-file dialog, "" when cancelled (also where there is
  // neither a display nor a scripted answer). The default extension filters the list.
  virtual std::string ChooseFile(const std::string &default_name, const std::string &default_extension,
                                 const std::string &title, int32_t owner_window, int32_t flags) = 0;
  // The bytes of a whole file, line ends as they are; 53 when it is not there.
  virtual std::string ReadTextFile(const std::string &path) = 0;
  // Copies a file, over an existing target; 53 when the source is not there.
  virtual void CopyFile(const std::string &source, const std::string &target) = 0;
  // Renames a file; 58 when the target exists (it is never replaced), 53 when the source does not.
  virtual void RenameFile(const std::string &source, const std::string &target) = 0;
  // Deletes a file; 53 when it is not there.
  virtual void DeleteFile(const std::string &path) = 0;
  // Writes text as the whole file, byte for byte, through a temporary file in the same directory
  // renamed over the old one; with replace False a file that is there is left alone. A file that
  // cannot be written raises 75 (70 when access is denied) and leaves the old one whole.
  virtual void WriteTextFile(const std::string &path, const std::string &text, bool replace) = 0;
};

class IGuidLib : public com::IDispatch {
 public:
  QV_COM_INTERFACE("{95241663-A229-40AC-ADFC-B30EA561E273}")
  // A new random GUID, upper case in braces.
  virtual std::string NewGuid() = 0;
  // Whether text is a GUID, in braces or bare, in any case.
  virtual bool IsGuid(const std::string &text) = 0;
};

class IHTMLGenerate : public com::IDispatch {
 public:
  QV_COM_INTERFACE("{2410FD67-D648-4361-B21E-6A83A13AD738}")
  // The page that asks for the variables of a prompt array (0 To 2, 0 To n; column i from 1 holds
  // the variable's name in row 1 and its presentation text form in row 2): one field per column,
  // named "AOHTML_" and the name (a text box, a list of the presentation's items, or a check box
  // between its two labels), with a <base href> of the base directory. elements becomes a
  // collection of the field names in order.
  virtual std::string BuildPromptPage(const std::string &base_directory, const com::Variant &prompts,
                                      com::Variant &elements) = 0;
};

// The tree's icon set (QorvLibrary.cQorvIcons): 16 x 16 pictures by key, drawn on the mask
// colour, as an image list takes them.
class IQorvIcons : public com::IDispatch {
 public:
  QV_COM_INTERFACE("{6E1B9D47-2C83-4A5F-B0D6-8E4F1A7C3B29}")
  virtual int32_t get_Count() = 0;
  // The key and the PNG bytes of icon index (from 1, in the order of the keys); 9 outside 1 to
  // Count.
  virtual std::string get_Key(int32_t index) = 0;
  virtual std::string get_Picture(int32_t index) = 0;
  // An RGB value, red in the low byte.
  virtual int32_t get_MaskColor() = 0;
};

}  // namespace qv
