// The control's events reach the object through qvcfg2, connected when the object starts and
// disconnected when it ends, so that every library message of the process gets the box below.
#include "sessions/control_events.h"

#include "com/events.h"
#include "com/prompt.h"
#include "sessions/cQorv6.h"

namespace cdbserver {

void ControlListener::MessageBox(const std::string &caption, const std::string &text, int32_t style,
                                 int32_t &answer) {
  if (owner_ != nullptr) owner_->qvcfg2_MessageBox(caption, text, style, answer);
}

void cQorv6::Subscribe() {
  qvcfg2_ = com::make<ControlListener>(*this);
  qvcfg2_cookie_ = com::advise(CfgControl, qv::IQvCfgEvents::iid, com::Variant(qvcfg2_));
}

void cQorv6::Unsubscribe() {
  if (!qvcfg2_) return;
  qvcfg2_->forget();
  com::Ptr<ControlListener> listener = std::move(qvcfg2_);
  com::unadvise(CfgControl, qv::IQvCfgEvents::iid, qvcfg2_cookie_);
}

void cQorv6::qvcfg2_MessageBox(const std::string &caption, const std::string &text, int32_t, int32_t &answer) {
  // The library's style is not looked at: the box always offers OK and Cancel.
  constexpr int32_t style = com::prompt::ok_cancel | com::prompt::icon_exclamation;
  try {
    // 0 is the library's OK; on Cancel the answer stays the Cancel the control preset.
    if (com::prompt::msgbox(text, style, caption) == com::prompt::ok) answer = 0;
  } catch (const std::exception &) {
    // A failure inside the handler is not passed on to the library.
  }
}

}  // namespace cdbserver
