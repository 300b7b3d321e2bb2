/*
 * Checks two COM resource stores through their ProgIDs: one returns the description of an error
 * number, the other writes a module's text into its last argument. Calls run inside the ComTest
 * environment, and a failed lookup is expected to raise error 5 and not to return an empty text.
 */
#include <gtest/gtest.h>

#include <functional>

#include "com/basic.h"

#include "com/create.h"
#include "com/late_binding.h"
#include "com/testing/com_environment.h"
#include "interfaces/resource_store.h"

namespace {

class ResourceStores : public com::testing::ComTest {};

// Fails when call returns normally or raises another number; an exception of another type passes
// through to the test framework.
void expect_error_5(const std::function<void()> &call) {
  try {
    call();
    ADD_FAILURE() << "no error";
  } catch (const com::Error &error) {
    EXPECT_EQ(error.number(), 5);
  }
}

TEST_F(ResourceStores, DescriptionsOfTheServersErrorsUnderBothProgIDs) {
  for (const char *progid : {"Lumitext.Default", "Lumitext.Default409"}) {
    SCOPED_TRACE(progid);
    com::Ptr<qv::IResourceStrings> store = com::create<qv::IResourceStrings>(progid);
    EXPECT_EQ(store->getresourcestring(1081), "No configuration task of that name");
    // The same store is asked by method name here, so late binding is covered as well as the typed
    // interface.
    EXPECT_EQ(com::CStr(com::call(com::Variant(store), "getresourcestring", int16_t{1110})),
              "The tag cannot be renamed in its references");
    for (int16_t id : {1067, 1108, 1111}) expect_error_5([&] { store->getresourcestring(id); });
  }
}

TEST_F(ResourceStores, ModuleTextsComeBackInTheLastArgumentWithTheirBlanks) {
  for (const char *progid : {"QVRESOURCESTORE.QVResources.1", "QVRESOURCESTORE.QVResources"}) {
    SCOPED_TRACE(progid);
    com::Variant store = com::CreateObject(progid);
    std::string text;
    com::call(store, "GetModuleString", "QorvCDBServer", int32_t{1003}, int32_t{0}, com::Variant::ref(text));
    EXPECT_EQ(text, "Formatting Records ...   %s ");
    // The module name in lower case must reach the same table.
    com::call(store, "GetModuleString", "qorvcdbserver", int32_t{1008}, int32_t{0}, com::Variant::ref(text));
    EXPECT_EQ(text, "Record  %s  of  %s ");
    expect_error_5([&] { com::call(store, "GetModuleString", "QorvCDBServer", 999, 0, com::Variant::ref(text)); });
    expect_error_5([&] { com::call(store, "GetModuleString", "NoSuchModule", 1000, 0, com::Variant::ref(text)); });
    expect_error_5([&] { com::call(store, "GetModuleString", "../tables/Lumitext", 1081, 0, com::Variant::ref(text)); });
    expect_error_5([&] { com::call(store, "GetGlobalString", 99999, 0, com::Variant::ref(text)); });
  }
}

}  // namespace
