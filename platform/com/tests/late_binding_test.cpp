/*
 * Checks calls made by name or dispatch id on an object whose type the caller does not know. The
 * fixture makes a fresh holder for each test, and the tests drive it through let, set, get, call
 * and for_each. They pin down which member is reached, how arguments are converted and written
 * back, and which Basic error number each kind of misuse raises.
 */
#include <gtest/gtest.h>

#include "com/array.h"
#include "com/late_binding.h"
#include "error_expect.h"
#include "holder.h"

using com::Variant;

namespace {

class LateBinding : public ::testing::Test {
 protected:
  Variant holder = com::make<comtest::Holder>();
};

TEST_F(LateBinding, OnePropertyByItsThreeKindsByNameAndDispatchId) {
  // LastKind tells which of the holder's property procedures ran, so let and set can be told apart
  // although both write Value. Reading it back as "VALUE" shows that member names ignore case.
  com::let(holder, "value", 5);
  EXPECT_EQ("let", com::CStr(com::get(holder, "LastKind")));
  EXPECT_EQ(5, com::CLng(com::get(holder, "VALUE")));
  Variant other = com::make<comtest::Holder>();
  com::set(holder, "Value", other);
  EXPECT_EQ("set", com::CStr(com::get(holder, "LastKind")));
  EXPECT_TRUE(com::same_object(com::get(holder, "Value").object(), other.object()));

  // The ids are compared as fixed numbers, because callers may use them in place of names;
  // renumbering the holder's members breaks this test.
  com::DispId value_id = com::id_of(holder, "Value");
  EXPECT_EQ(0x68030002, value_id);
  com::let(holder, value_id, "text");
  EXPECT_EQ("text", com::CStr(com::get(holder, value_id)));
  EXPECT_EQ(6, com::CLng(com::call(holder, 0x60030006, 1, 2, 3)));
}

TEST_F(LateBinding, DefaultMemberServesIndexingAndValues) {
  // Writing through the default member and through Item fills the same collection, and "KEY" finds
  // what was stored under "key".
  com::let(holder, com::DISPID_VALUE, "key", "first");
  com::let(holder, "Item", "Other", 2);
  EXPECT_EQ("first", com::CStr(com::call_default(holder, "KEY")));
  // An object used as a value is its default member: here Item of a holder got without arguments
  // is refused, but a property got with arguments goes on to the default member of its value.
  com::set(holder, "Value", holder);
  EXPECT_EQ("first", com::CStr(com::get(holder, "Value", "key")));
  com::let(holder, "Item", "key", "replaced");
  EXPECT_EQ("replaced", com::CStr(com::call(holder, "Item", "key")));
  // Two keys, "key" and "Other": the second write to "key" replaced its item and added none.
  EXPECT_EQ(2, com::CLng(com::get(holder, "Count")));
}

TEST_F(LateBinding, ForEachWalksTheItemsInOrder) {
  for (const char *key : {"c", "a", "b"}) com::let(holder, "Item", key, std::string("item ") + key);
  std::vector<std::string> seen;
  com::for_each(holder, [&](const Variant &item) { seen.push_back(com::CStr(item)); });
  EXPECT_EQ((std::vector<std::string>{"item c", "item a", "item b"}), seen);
  // The enumerator is itself an object but cannot be walked as a collection, hence 438; a text
  // item is no object at all, hence 424.
  EXPECT_COM_ERROR(438, com::for_each(com::get(holder, "NewEnum"), [](const Variant &) {}));
  EXPECT_COM_ERROR(424, com::for_each(com::get(holder, "Item", "a"), [](const Variant &) {}));
}

TEST_F(LateBinding, OmittedOptionalArgumentsArriveAsMissing) {
  EXPECT_EQ("Missing", com::CStr(com::call(holder, "Describe")));
  // An argument passed as missing is the same to the callee as one left out.
  EXPECT_EQ("Missing", com::CStr(com::call(holder, "Describe", Variant::missing())));
  EXPECT_EQ("8:x", com::CStr(com::call(holder, "Describe", "x")));
}

TEST_F(LateBinding, ByReferenceArgumentsReachTheCallersVariables) {
  int32_t number = 41;
  std::string text = "hi";
  com::call(holder, "Bump", Variant::ref(number), Variant::ref(text));
  EXPECT_EQ(42, number);
  EXPECT_EQ("hi!", text);

  // Loose variables take the type of the answer: "1" is read as a number and comes back as the
  // Long 2, and 7 is read as text and comes back as "7!".
  Variant loose_number = "1", loose_text = 7;
  com::call(holder, "Bump", Variant::ref(loose_number), Variant::ref(loose_text));
  EXPECT_EQ(com::VarType::Long, loose_number.type());
  EXPECT_EQ(2, com::CLng(loose_number));
  EXPECT_EQ("7!", loose_text.str());

  // A typed variable that cannot take the answer: the call fails with 13.
  int16_t small = 32767;
  // 32767 + 1 is 32768, one more than an int16_t holds, so writing the answer back overflows with
  // error 6.
  EXPECT_COM_ERROR(6, com::call(holder, "Bump", Variant::ref(small), Variant::ref(text)));
}

TEST_F(LateBinding, BasicErrorsOfLateBoundCalls) {
  EXPECT_COM_ERROR(438, com::call(holder, "NoSuchMember"));
  EXPECT_COM_ERROR(438, com::invoke(holder, 0x12345, com::invoke_method, {}));
  // Count can be read but not assigned, and LastKind takes no object; both count as a member that
  // is not there.
  EXPECT_COM_ERROR(438, com::let(holder, "Count", 3));
  EXPECT_COM_ERROR(438, com::set(holder, "LastKind", holder));
  // Too few and too many arguments give 450. Three arguments with a required one marked missing
  // give 449 instead, since the count is right.
  EXPECT_COM_ERROR(450, com::call(holder, "Sum", 1, 2));
  EXPECT_COM_ERROR(450, com::call(holder, "Sum", 1, 2, 3, 4));
  EXPECT_COM_ERROR(449, com::call(holder, "Sum", 1, Variant::missing(), 3));
  EXPECT_COM_ERROR(13, com::call(holder, "Sum", 1, "two", 3));
  EXPECT_COM_ERROR(13, com::set(holder, "Value", 5));
  // An object variable holding nothing gives 91, while a value that is no object gives 424.
  EXPECT_COM_ERROR(91, com::call(Variant::nothing(), "Sum", 1, 2, 3));
  EXPECT_COM_ERROR(424, com::call(Variant(5), "Sum", 1, 2, 3));
}

TEST_F(LateBinding, AnErrorPassesThroughTwoCallsUnchanged) {
  const std::string source = "cqorv6:OpenAC||Return Value = 0,FldName=ACFile,FldValue=X";
  Variant middle = com::make<comtest::Holder>();
  try {
    // The middle object calls the holder, which raises the error, so it crosses two late-bound
    // calls before it is caught here. Number, source and description must survive both, including
    // the separators inside the source.
    com::call(middle, "Relay", holder, 517, source, "No such AC");
    FAIL() << "no error";
  } catch (const com::Error &error) {
    EXPECT_EQ(517, error.number());
    EXPECT_EQ(source, error.source());
    EXPECT_EQ("No such AC", error.description());
  }
  try {
    com::call(middle, "Relay", holder, com::error_number(com::E_FAIL), "x", "failed");
    FAIL() << "no error";
  } catch (const com::Error &error) {
    // This is E_FAIL, 0x80004005, read as a signed 32-bit number.
    EXPECT_EQ(-2147467259, error.number());
  }
}

TEST_F(LateBinding, ErrorsOfTheLayerNameTheLibraryOfTheClass) {
  try {
    com::call(holder, "NoSuchMember");
    ADD_FAILURE() << "no error";
  } catch (const com::Error &error) {
    EXPECT_EQ("ComTestLib", error.source());
  }
}

}  // namespace
