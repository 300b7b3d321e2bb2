// The instance guard: a named mutex made (not owned) when the process starts and kept for its
// life. It refuses nothing; it only tells an editor that another tag editor process was running
// when it started, which the editor takes to mean that it was opened from that other one.
#pragma once

#include <memory>

#include "com/named_mutex.h"

namespace tageditor {

class CEditorInstanceMutex {
 public:
  static constexpr const char *name = "{120FDA00-4859-11d4-918D-000102353ED5}";

  // The guard of this process, made at its first use.
  static CEditorInstanceMutex &instance();

  CEditorInstanceMutex();
  // Whether another live process held the name when this one was made.
  bool already_existed() const { return mutex_ != nullptr && mutex_->already_existed(); }

 private:
  std::unique_ptr<com::NamedMutex> mutex_;
};

}  // namespace tageditor
