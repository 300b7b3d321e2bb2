/*
 * Checks how error numbers, failure codes and texts map to one another, that using a null Ptr
 * raises an error, and how Guid reads and prints text. Small Basic numbers and negative failure
 * codes share the number of an Error, so the tests convert in both directions.
 */
#include <gtest/gtest.h>

#include "com/error.h"
#include "com/guid.h"
#include "com/unknown.h"

namespace {

TEST(Error, BasicErrorsCarryTheirTextsAndTheProgramAsSource) {
  struct Case {
    int32_t number;
    const char *text;
  } cases[] = {
      {429, "ActiveX component can't create object"},
      {438, "Object doesn't support this property or method"},
      {457, "This key is already associated with an element of this collection"},
      {13, "Type mismatch"},
      {517, "Application-defined or object-defined error"},
  };
  for (const Case &c : cases) {
    com::Error error(c.number);
    EXPECT_EQ(c.number, error.number());
    EXPECT_EQ(c.text, error.description());
    EXPECT_EQ(com::default_source(), error.source());
  }
  EXPECT_FALSE(com::default_source().empty());
}

TEST(Error, FailureCodesShowAsErrNumberShowsThem) {
  EXPECT_EQ(-2147467259, com::error_number(com::E_FAIL));
  EXPECT_EQ(-2147467259, com::Error(com::error_number(com::E_FAIL)).number());
  EXPECT_EQ(517, com::error_number(com::error_code(517)));
  // A Basic number sits in the low 16 bits of the code: 0x0205 is 517. E_FAIL carries no Basic
  // number and passes unchanged.
  EXPECT_EQ(static_cast<int32_t>(0x800A0205), com::Error(517).code());
  EXPECT_EQ(com::E_FAIL, com::Error(com::E_FAIL).code());
  // These system codes are translated to the Basic error with the same meaning.
  EXPECT_EQ(438, com::error_number(com::DISP_E_MEMBERNOTFOUND));
  EXPECT_EQ(450, com::error_number(com::DISP_E_BADPARAMCOUNT));
  EXPECT_EQ(429, com::error_number(com::REGDB_E_CLASSNOTREG));
}

// Both -> and * on a null Ptr must raise error 91 before the method is reached.
TEST(Error, ACallThroughNothingIsError91) {
  com::Ptr<com::IUnknown> nothing;
  auto expect_91 = [](auto &&call) {
    try {
      call();
      ADD_FAILURE() << "no error";
    } catch (const com::Error &error) {
      EXPECT_EQ(com::err::object_not_set, error.number());
      EXPECT_EQ("Object variable or With block variable not set", error.description());
    }
  };
  expect_91([&] { nothing->AddRef(); });
  expect_91([&] { (*nothing).Release(); });
}

// Braces are optional and hex digits may be in either case, but printing gives braces and
// capitals. The bad texts are empty, one digit short, with a wrong separator, and with a G among
// the digits.
TEST(Guid, ReadsAndPrintsBracedText) {
  constexpr com::Guid guid = com::Guid::of("{0d3f5a10-1234-4cde-8f00-00aa00bbccdd}");
  EXPECT_EQ("{0D3F5A10-1234-4CDE-8F00-00AA00BBCCDD}", guid.text());
  EXPECT_EQ(guid, com::Guid::parse("0D3F5A10-1234-4CDE-8F00-00AA00BBCCDD"));
  for (const char *bad : {"", "{0D3F5A10-1234-4CDE-8F00-00AA00BBCCD}", "{0D3F5A10x1234-4CDE-8F00-00AA00BBCCDD}",
                          "{0D3F5A10-1234-4CDE-8F00-00AA00BBCCDG}"}) {
    EXPECT_FALSE(com::Guid::parse(bad).has_value()) << bad;
  }
}

}  // namespace
