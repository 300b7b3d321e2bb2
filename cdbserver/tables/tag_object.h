// A tag object of the library, destroyed when it leaves scope.
#pragma once

#include "com/basic.h"
#include "sessions/cQorv6.h"

namespace cdbserver {

class cQorv6::TagObject {
 public:
  explicit TagObject(cQorv6 &server) : server_(server) {
    made_ = server_.CfgStatus("TagCreate", com::Variant::ref(tag));
  }
  TagObject(const TagObject &) = delete;
  TagObject &operator=(const TagObject &) = delete;
  ~TagObject() {
    if (made_ == 0) {
      try {
        server_.CfgStatus("TagDestroy", com::Variant::ref(tag));
      } catch (...) {  // a destructor raises nothing; the handle is gone with the session
      }
    }
  }
  bool made() const { return made_ == 0; }
  // The status of its creation.
  int32_t status() const { return made_; }
  int32_t tag = 0;

 private:
  cQorv6 &server_;
  int32_t made_ = -1;
};

}  // namespace cdbserver
