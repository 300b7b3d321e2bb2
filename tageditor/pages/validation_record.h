// A validation record of the table library around one write: the field it names and its message.
#pragma once

#include <string>

#include "qvcfg.h"

namespace tageditor {

class ValidationRecord {
 public:
  ValidationRecord() { qvCfgValErr_create(&record_); }
  ~ValidationRecord() { qvCfgValErr_destroy(&record_); }
  ValidationRecord(const ValidationRecord &) = delete;
  ValidationRecord &operator=(const ValidationRecord &) = delete;
  QVCFG_VALERR *get() const { return record_; }
  std::string field() const { return text(qvCfgValErr_get_fldname(record_)); }
  std::string message() const { return text(qvCfgValErr_get_valmsg(record_)); }

 private:
  static std::string text(const char *value) { return value != nullptr ? value : ""; }
  QVCFG_VALERR *record_ = nullptr;
};

}  // namespace tageditor
