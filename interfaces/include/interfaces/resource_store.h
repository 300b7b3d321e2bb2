// The resource string stores: Lumitext.Default (and its localized ProgIDs such as
// Lumitext.Default409) with the descriptions of the server's error numbers, and
// QVRESOURCESTORE.QVResources with texts by module and identifier. A text the store does not
// have raises error 5, so that callers fall back to their own.
#pragma once

#include <string>

#include "com/member_table.h"

namespace qv {

class IResourceStrings : public com::IDispatch {
 public:
  QV_COM_INTERFACE("{4E2EE1CF-61DA-43AE-8F2B-B65DDDB8EF4F}")
  virtual std::string getresourcestring(int16_t id) = 0;
};

class IResourceStore : public com::IDispatch {
 public:
  QV_COM_INTERFACE("{0FBA5748-787D-42A8-967D-594A7F3A6767}")
  // The text comes back in text; flags is passed as 0.
  virtual void GetModuleString(const std::string &module, int32_t id, int32_t flags, std::string &text) = 0;
  virtual void GetGlobalString(int32_t id, int32_t flags, std::string &text) = 0;
};

}  // namespace qv
