// The frame that the members of the view, write and tag interfaces run in, unless their own
// rules say otherwise: the server object is held for the call, and any error, the member's own
// or one raised by what it calls, is shown to the server's error procedure (ErrorAction, with
// the context "RECORDWRITE" and an empty parameter list) and raised again to the caller with its
// number, source and description.
//
//   com::Ptr<qv::IFields> CDBData::ReturnFields(com::Ptr<qv::IRecordPath> &path) {
//     return MemberFrame(server_, [&] { ... });
//   }
#pragma once

#include <utility>

#include "com/error.h"
#include "sessions/cQorv6.h"

namespace cdbserver {

// Shows error to ErrorAction and raises it again, help file and context left behind.
[[noreturn]] void RaiseAfterErrorAction(const com::Error &error);

template <class F>
decltype(auto) MemberFrame(cQorv6 &server, F &&body) {
  // A client may release the object during a call that re-enters it; the call still ends on it.
  const com::Ptr<cQorv6> hold(&server);
  try {
    return std::forward<F>(body)();
  } catch (const com::Error &error) {
    RaiseAfterErrorAction(error);
  }
}

}  // namespace cdbserver
