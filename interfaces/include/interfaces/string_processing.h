// The utility objects of QorvLibrary: string processing, file routines and GUIDs.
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
  // The value of the first column whose name is name (exact), or "".
  virtual std::string LookupValue(const com::Variant &pairs, const std::string &name) = 0;
  // The first column from 1 of a two-dimensional array whose element in row is text, or 0.
  virtual int32_t FindInRow(const com::Variant &table, int32_t row, const std::string &text) = 0;
  // Writes the characters of specials ("\/!=@" unless given) as "%" and two hex digits.
  virtual std::string Escape(const std::string &text, const com::Variant &specials) = 0;
  virtual std::string Unescape(const std::string &text) = 0;
  // A value as one text: Empty and Null give "".
  virtual std::string ToText(const com::Variant &value) = 0;
  // A file path without blanks at its ends and without a trailing separator.
  virtual std::string CleanPath(const std::string &path) = 0;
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
};

class IGuidLib : public com::IDispatch {
 public:
  QV_COM_INTERFACE("{95241663-A229-40AC-ADFC-B30EA561E273}")
  // A new random GUID, upper case in braces.
  virtual std::string NewGuid() = 0;
};

}  // namespace qv
