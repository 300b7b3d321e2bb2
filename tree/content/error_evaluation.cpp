// The error evaluation of the loaders and readers: how the tree reacts to a run-time error, and
// the loaders' shared handling of it.
#include "com/basic.h"
#include "com/prompt.h"
#include "forms/application.h"
#include "host/QorvTree.h"

namespace qorvtree {

// Maps an error number to an action, a message and whether to show it. The ranges include both
// ends: 527 falls in 526 to 529 and abandons with a message, while 535 leaves silently. A number
// not listed gets the unknown reaction, with its source added to the text.
ErrorReaction QorvTree::EvaluateError(int32_t ErrNumber, const std::string &Description, const std::string &Source,
                                      const std::string &) {
  auto within = [&](int32_t low, int32_t high) { return ErrNumber >= low && ErrNumber <= high; };
  if (within(513, 515)) return {reaction_raise, Description, true};
  if (within(516, 523) || within(526, 529) || within(532, 534)) return {reaction_abandon, Description, true};
  if (ErrNumber == 524 || ErrNumber == 525 || ErrNumber == 530 || ErrNumber == 531) return {reaction_leave, Description, true};
  if (ErrNumber == 535) return {reaction_leave, Description, false};
  if (ErrNumber == 35601 || ErrNumber == 35602) return {reaction_continue, Description, false};
  return {reaction_unknown, "Unknown Error:" + Description + "\r\nSource:" + Source, true};
}

// Returns true only when the caller may go on. The pointers are reset before the message box, so
// it does not appear under a busy pointer.
bool QorvTree::LoaderError(const com::Error &error, const LoaderErrorHandling &handling) {
  if (handling.resets_pointers) {
    if (surface_) surface_->control.put_MousePointer(forms::pointer_default);
    forms::Screen::put_MousePointer(forms::pointer_default);
  }
  mLastErrorReaction = EvaluateError(error.number(), error.description(), error.source(), handling.procedure);
  if (mLastErrorReaction.ShowMessage) {
    const std::string &message = mLastErrorReaction.Message;
    com::prompt::msgbox(handling.loads_directory ? com::Replace(message, "||", " ") : message, com::prompt::ok_only);
  }
  if (mLastErrorReaction.Action == reaction_continue) return true;
  // Only a directory load raises the error again, after its message was shown; other loaders get
  // false. The reaction is already stored in mLastErrorReaction by then.
  if (mLastErrorReaction.Action == reaction_raise && handling.loads_directory) {
    throw com::Error(error.number(), error.source(), com::Replace(error.description(), "||", " "));
  }
  return false;
}

}  // namespace qorvtree
