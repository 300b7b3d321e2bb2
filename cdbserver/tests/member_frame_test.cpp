// The frame of the view members: the server held for the call, errors raised again as they
// came.
#include <gtest/gtest.h>

#include <string>

#include "records/member_frame.h"
#include "tables_fixture.h"

namespace {

using cdbserver::MemberFrame;

class Frame : public cdbserver::testing::Tables {
 protected:
  // The object's references, as a new one counts them.
  uint32_t references() {
    server_->AddRef();
    return server_->Release();
  }
};

TEST_F(Frame, TheServerIsHeldForTheCallAndTheAnswerPassesThrough) {
  const uint32_t outside = references();
  EXPECT_EQ(MemberFrame(*server_, [&] { return references(); }), outside + 1);
  EXPECT_EQ(references(), outside);
}

TEST_F(Frame, AnErrorIsRaisedAgainWithItsNumberSourceAndDescription) {
  for (const com::Error &raised : {com::Error(517, "cqorv6:OpenAC||Return Value = 0", "No such AC"),
                                   com::Error(com::err::type_mismatch), com::Error(9, "", "")}) {
    try {
      MemberFrame(*server_, [&]() -> int { throw raised; });
      ADD_FAILURE() << "no error";
    } catch (const com::Error &error) {
      EXPECT_EQ(error.number(), raised.number());
      EXPECT_EQ(error.source(), raised.source());
      EXPECT_EQ(error.description(), raised.description());
    }
  }
}

}  // namespace
