// The steps of a loader run in order under the loaders' error handling: a step
// whose error the handling continues after is passed over, any other ends the
// steps.
#pragma once

#include "host/QorvTree.h"

namespace qorvtree {

inline constexpr char application_load_procedure[] = "LoadQvappTree";
// The server has no session after the application was opened.
inline constexpr int32_t err_no_session = 532;

class LoaderSteps {
 public:
  using Handler = bool (QorvTree::*)(const com::Error &, const LoaderErrorHandling &);
  LoaderSteps(QorvTree &tree, const LoaderErrorHandling &handling, Handler handle)
      : tree_(tree), handling_(handling), handle_(handle) {}
  template <class Step>
  void operator()(Step &&step) {
    if (ended_) return;
    try {
      step();
    } catch (const com::Error &error) {
      if (!(tree_.*handle_)(error, handling_)) ended_ = true;
    }
  }
  bool ended() const { return ended_; }
  void end() { ended_ = true; }

 private:
  QorvTree &tree_;
  LoaderErrorHandling handling_;
  Handler handle_;
  bool ended_ = false;
};

}  // namespace qorvtree
