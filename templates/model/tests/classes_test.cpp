/*
 * Creates six of the library's classes by ProgID and checks that each is registered to the
 * library's own file, then that an unknown ProgID raises error 429.
 */
#include <gtest/gtest.h>

#include <string>

#include "com/create.h"
#include "com/late_binding.h"
#include "com/testing/com_environment.h"
#include "error_of.h"

namespace {

class TemplateLibClasses : public com::testing::ComTest {};

TEST_F(TemplateLibClasses, EachCreatableClassComesByItsProgID) {
  for (const char *progid : {"TemplateLib.AOObject", "TemplateLib.AOObjects", "TemplateLib.AOProperty",
                             "TemplateLib.AOProperties", "TemplateLib.AOTVariable", "TemplateLib.AOTVariables"}) {
    // Names the ProgID in a failure message, which the shared loop body could not tell otherwise.
    SCOPED_TRACE(progid);
    com::Variant object = com::CreateObject(progid);
    EXPECT_TRUE(object.is_object());
    EXPECT_TRUE(com::find_class(progid).path.ends_with("/libTemplateLib.so"));
  }
  EXPECT_EQ(error_of([] { com::CreateObject("TemplateLib.NoSuchClass"); }), 429);
}

}  // namespace
