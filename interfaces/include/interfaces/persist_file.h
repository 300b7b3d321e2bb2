// IPersistFile: a document that a file loads and saves. The workbench loads the file of a frame
// through it (the editor's document takes its first file only this way). The dispatch ids are
// the interface's slots.
#pragma once

#include <string>

#include "com/member_table.h"

namespace qv {

// What IsDirty answers.
inline constexpr int32_t persist_dirty = 0;  // S_OK: changed since it was saved
inline constexpr int32_t persist_clean = 1;  // S_FALSE

class IPersistFile : public com::IDispatch {
 public:
  QV_COM_INTERFACE("{0000010B-0000-0000-C000-000000000046}")
  // The class identifier of the document, in braces.
  virtual std::string GetClassID() = 0;
  virtual int32_t IsDirty() = 0;
  // Opens the file at path; mode as the opener asks (0: read and write).
  virtual void Load(const std::string &path, int32_t mode) = 0;
  // Saves to path ("" the current file); remember makes path the current file.
  virtual void Save(const std::string &path, bool remember) = 0;
  virtual void SaveCompleted(const std::string &path) = 0;
  // The current file, "" when there is none.
  virtual std::string GetCurFile() = 0;
};

namespace detail {
// As ao_event_hub_proxies: keeps the library with the typed proxies linked.
bool persist_file_proxies();
inline const bool persist_file_proxies_loaded = persist_file_proxies();
}  // namespace detail

}  // namespace qv
