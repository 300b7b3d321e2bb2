// The settings objects of a template variable and the object that generates their values
// (QorvCDBObjects.cTemplateReplication, cTemplatePresentation and cGeneratedValues).
//
// Each settings object has one text form that holds all its settings; setting an object from
// the text form of another gives it equal settings. A text form that does not read (no tag of
// its kind, a bad "%" escape, a number member that is no number in its range) raises error 5
// and leaves the object as it was; the empty text gives a new object's settings.
#pragma once

#include <cstdint>
#include <string>

#include "com/member_table.h"

namespace qv {

// Where a variable's value comes from. Kind: 0 entered value, 1 numeric series, 2 text file,
// 3 spreadsheet, 4 database query, 5 constant, 6 function; any other value is kept. A new
// object has kind 0, every number 0 and every text "".
class ITemplateReplication : public com::IDispatch {
 public:
  QV_COM_INTERFACE("{02CAC080-BEA5-4C61-AB3E-52147ADAB61C}")
  virtual int32_t get_Kind() = 0;
  virtual void put_Kind(int32_t kind) = 0;
  // 1: one value for all instances of the object.
  virtual int16_t get_Static() = 0;
  virtual void put_Static(int16_t flag) = 0;
  // Numeric series.
  virtual std::string get_Prefix() = 0;
  virtual void put_Prefix(const std::string &text) = 0;
  virtual std::string get_FromValue() = 0;
  virtual void put_FromValue(const std::string &text) = 0;
  virtual std::string get_ToValue() = 0;
  virtual void put_ToValue(const std::string &text) = 0;
  virtual std::string get_StepValue() = 0;
  virtual void put_StepValue(const std::string &text) = 0;
  virtual std::string get_Suffix() = 0;
  virtual void put_Suffix(const std::string &text) = 0;
  // Text file and spreadsheet; FileName is also the connection string of a database query.
  virtual std::string get_PromptForFile() = 0;
  virtual void put_PromptForFile(const std::string &text) = 0;
  virtual std::string get_FileName() = 0;
  virtual void put_FileName(const std::string &text) = 0;
  // The variable whose data file this one shares; blank when none.
  virtual std::string get_UseSameFileAs() = 0;
  virtual void put_UseSameFileAs(const std::string &name) = 0;
  // Text file: the field of each line (0 the whole line), the first line (0 counts as 1) and
  // the field delimiter ("" means ",").
  virtual int32_t get_FieldNumber() = 0;
  virtual void put_FieldNumber(int32_t number) = 0;
  virtual int32_t get_BeginLine() = 0;
  virtual void put_BeginLine(int32_t line) = 0;
  virtual std::string get_Delimiter() = 0;
  virtual void put_Delimiter(const std::string &text) = 0;
  // Spreadsheet: the range and its column; for a database query the query or table and the
  // field name.
  virtual std::string get_Range() = 0;
  virtual void put_Range(const std::string &text) = 0;
  virtual std::string get_Column() = 0;
  virtual void put_Column(const std::string &text) = 0;
  // Constant: 1 a system constant, 2 an application constant.
  virtual int32_t get_Scope() = 0;
  virtual void put_Scope(int32_t scope) = 0;
  virtual std::string get_ConstantValue() = 0;
  virtual void put_ConstantValue(const std::string &text) = 0;
  // Function: kept as settings, never run.
  virtual std::string get_FunctionName() = 0;
  virtual void put_FunctionName(const std::string &text) = 0;
  virtual int16_t get_FunctionNumParameters() = 0;
  virtual void put_FunctionNumParameters(int16_t count) = 0;
  virtual std::string get_FunctionParameters() = 0;
  virtual void put_FunctionParameters(const std::string &text) = 0;
  virtual std::string get_FunctionScriptType() = 0;
  virtual void put_FunctionScriptType(const std::string &text) = 0;
  // The text form, as the instance database and export files keep it.
  virtual std::string get_TextForm() = 0;
  virtual void SetFromText(const std::string &text) = 0;
};

// How the user is asked for a variable's value. Kind: 0 a typed value, 1, 2 and 4 a choice from
// the list, 3 a two-state choice whose two labels the list holds. A new object has kind 0, the
// list separator "," and every text "".
class ITemplatePresentation : public com::IDispatch {
 public:
  QV_COM_INTERFACE("{B353E0D4-6EB3-4B90-9EAF-BA64348EB7DA}")
  virtual int32_t get_Kind() = 0;
  virtual void put_Kind(int32_t kind) = 0;
  virtual std::string get_PromptText() = 0;
  virtual void put_PromptText(const std::string &text) = 0;
  // The items joined by the list separator.
  virtual std::string get_ListText() = 0;
  virtual void put_ListText(const std::string &text) = 0;
  // Set only through the text form.
  virtual std::string get_ListSeparator() = 0;
  // The answer the prompt shows first.
  virtual std::string get_Value() = 0;
  virtual void put_Value(const std::string &text) = 0;
  // Whether an answer is acceptable; message says why not. Every answer is.
  virtual bool CheckAnswer(const std::string &answer, std::string &message) = 0;
  virtual std::string get_TextForm() = 0;
  virtual void SetFromText(const std::string &text) = 0;
};

// The values of data sources for each instance number, from a data source's text form. Files
// and query rows are read once, on first use of a text form, and kept until Reset. The text
// argument is not used.
class IGeneratedValues : public com::IDispatch {
 public:
  QV_COM_INTERFACE("{E0C9058E-B048-41C0-A8F7-0BE60CCA78B8}")
  // The value for the instance: "" where the data source has none. Error 53 for a data file
  // that cannot be read, 5 for settings or a data file that do not read.
  virtual std::string Value(const std::string &text_form, int32_t instance, const com::Variant &text) = 0;
  // Whether the data source has no value for the instance; True where its data could not be
  // read (Value raises why). Error 5 for a text form that does not read.
  virtual bool EndOfData(const std::string &text_form, int32_t instance, const com::Variant &text) = 0;
  // Forgets every file and query read.
  virtual void Reset() = 0;
};

}  // namespace qv
