#include "records/member_frame.h"

#include "com/array.h"
#include "sessions/structured_errors.h"

namespace cdbserver {

void RaiseAfterErrorAction(const com::Error &error) {
  // Copied first: the error may be the one the handler is unwinding.
  com::Error again(error.number(), error.source(), error.description());
  const com::Variant no_parameters(com::Array(com::VarType::Variant, {{0, -1}}));
  // The answer is always "raise it again" (error_action_raise); nothing else is done here.
  ErrorAction(again.number(), again.source(), again.description(), "RECORDWRITE", no_parameters);
  throw again;
}

}  // namespace cdbserver
