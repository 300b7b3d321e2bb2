// The tag editor QVTagEditor.TagEditor: one tag and its records edited on a modal property
// sheet, against the application's tables or against data the client keeps itself. Each object
// runs in a process of its own. The editing methods answer S_OK or S_FALSE; a wrong kind of
// list raises E_UNEXPECTED, a hosted tag whose session did not open E_FAIL.
#pragma once

#include <cstdint>
#include <string>

#include "com/hresult.h"
#include "com/member_table.h"

namespace qv {

inline constexpr const char *tag_editor_progid = "QVTagEditor.TagEditor.1";
inline constexpr const char *tag_editor_version_independent_progid = "QVTagEditor.TagEditor";

class ITagEditor : public com::IDispatch {
 public:
  QV_COM_INTERFACE("{213849B9-913E-11D2-B9C9-00609718FE4A}")
  // A new tag (or the tag of that name), with domain and type preset when not empty.
  virtual com::HResult Create(const std::string &qorv, const std::string &qvapp, const std::string &tag,
                              const std::string &domain, const std::string &type) = 0;             // 1
  // As EditEx without a parent window.
  virtual com::HResult Edit(const std::string &qorv, const std::string &qvapp, const std::string &tag,
                            com::Variant &result) = 0;                                           // 2
  virtual com::HResult SetNested(int32_t flag) = 0;                                              // 3
  // An array of Strings, by value or by reference; anything else raises E_UNEXPECTED.
  virtual com::HResult SetPossibleDomains(const com::Variant &list) = 0;                         // 4
  virtual com::HResult SetPossibleTypes(const com::Variant &list) = 0;                           // 5
  // S_OK when the sheet closed with OK, S_FALSE otherwise.
  virtual com::HResult EditHostedTag(const std::string &qorv, const std::string &qvapp,
                                     const std::string &tag) = 0;                                // 6
  virtual com::HResult EditHostedRecords(const std::string &qorv, const std::string &qvapp,
                                         const std::string &tag) = 0;                            // 7
  // The sheet a transient child of the window parent when it is one; result, when given, the
  // Boolean 1 after OK and 0 after Close. S_FALSE when the session did not open.
  virtual com::HResult EditEx(const std::string &qorv, const std::string &qvapp, const std::string &tag,
                              int32_t parent, com::Variant &result) = 0;                         // 8
};

// What the editor asks of, or hands to, a client that keeps the tag's data (HostDataRequest).
// Arrays are String arrays from 0, two-dimensional (columns by rows) for the row codes; counts
// are Integers, answers Booleans; an empty string stands for no value.
enum HostDataCode : int32_t {
  HDC_DELETE_RECORD = 0,
  HDC_GET_DOMAIN_LIST = 1,
  HDC_GET_XREF_TABLES = 2,
  HDC_GET_TYPE_LIST = 3,
  HDC_GET_TYPE_COUNT = 4,
  HDC_GET_DOMAIN_COUNT = 5,
  HDC_GET_XREF_TABLE_COUNT = 6,
  HDC_GET_ROW_COUNT = 7,
  HDC_HAS_RECORD = 8,
  HDC_GET_RECORD = 9,
  HDC_GET_ROWS = 10,
  HDC_GET_TAG_ATTRIBUTES = 11,
  HDC_GET_ALARM_GROUP = 12,
  HDC_SET_SUBSCRIPT = 13,
  HDC_SET_ALARM_GROUP_NAME = 14,
  HDC_PUT_TAG_ATTRIBUTES = 15,
  HDC_PUT_RECORD = 16,
  HDC_PUT_ROWS = 17,
  HDC_PUT_ALARM_GROUP = 18,
};

// The tag attribute array of HDC_GET_TAG_ATTRIBUTES and HDC_PUT_TAG_ATTRIBUTES, by index.
enum TagAttributeIndex : int32_t {
  TAI_DOMAIN = 0,
  TAI_TYPE = 1,
  TAI_DESCRIPTION = 2,
  TAI_DEFAULT_VALUE = 3,
  TAI_DIMENSIONS = 4,
  TAI_MESSAGE_LENGTH = 5,
  TAI_PERSISTENCE = 6,
  TAI_CHANGE_STATUS = 7,
  TAI_TAG_NAME = 8,
  TAI_COUNT = 9,
};

class ITagEditorEvents : public com::IDispatch {
 public:
  QV_COM_INTERFACE("{DFAAEEB1-EF3B-11D1-B90E-00609718FE4A}")
  // The sink answers through data; context names the table (its dialog name) where the code
  // concerns one.
  virtual void HostDataRequest(int32_t code, com::Variant &data, const std::string &context) = 0;  // 1
};

namespace detail {
// Keeps the library of the tag editor's typed proxies linked into every program that includes this.
bool tag_editor_proxies();
inline const bool tag_editor_proxies_loaded = tag_editor_proxies();
}  // namespace detail

}  // namespace qv
