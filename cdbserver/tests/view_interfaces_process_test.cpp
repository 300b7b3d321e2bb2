// The server's view interfaces as a client in another process meets them: each answers a query
// through its typed proxy, early-bound and by name, and what the server hands back by value
// outlives the server.
#include <gtest/gtest.h>

#include <string>

#include "com/basic.h"
#include "com/create.h"
#include "com/late_binding.h"
#include "interfaces/cdb_data.h"
#include "interfaces/qorv_form.h"
#include "interfaces/qorv_grid.h"
#include "interfaces/qorv_tree.h"
#include "raised_error.h"
#include "server_fixture.h"

namespace {

using com::Variant;

class ViewInterfaces : public cdbserver::testing::SampleCopy {
 protected:
  ViewInterfaces() { com::let(server_, "Qorv", install()); }

  com::Ptr<qv::IRecordPath> path(const std::string &tables) {
    auto result = com::create<qv::IRecordPath>("QorvCDBObjects.cRecordPath");
    result->put_Application(app());
    result->put_Task("ALARM");
    result->put_Domain("SHARED");
    for (const std::string &table : {std::string("ALMGRP"), std::string("ALMDEF")}) {
      if (tables.find(table) != std::string::npos) result->AddLevel(table);
    }
    return result;
  }
  template <class I>
  com::Ptr<I> as() {
    com::Ptr<I> typed = com::query<I>(server_.object());
    EXPECT_TRUE(typed) << "no interface";
    return typed;
  }
  // The interface pointer itself for calls by name, which reach the interface's members.
  template <class I>
  static Variant by_name(const com::Ptr<I> &typed) {
    return Variant(com::Ptr<com::IDispatch>(static_cast<com::IDispatch *>(typed.get())));
  }
  static void expect_error(int32_t number, const std::string &source, auto &&call) {
    const com::Error error = cdbserver::testing::raised(call);
    EXPECT_EQ(error.number(), number);
    EXPECT_EQ(error.source(), source);
  }
  Variant server_ = com::CreateObject("QorvCDBServer.cQorv6");
};

TEST_F(ViewInterfaces, FieldDescriptionsStayReadableAfterTheServerIsGone) {
  com::Ptr<qv::IQorvTree> tree = as<qv::IQorvTree>();
  com::Ptr<qv::IFields> fields = tree->ReturnFields(path("ALMGRP ALMDEF"));
  Variant named = com::call(by_name(tree), "ReturnFields", path("ALMGRP"));
  const int32_t session = tree->get_GetSession();
  EXPECT_NE(session, 0);

  // The last reference goes: the server program ends, and the descriptions are this process's.
  tree = nullptr;
  server_ = Variant();
  ASSERT_GT(fields->get_Count(), 0);
  EXPECT_EQ(fields->get_Item(Variant("group"))->get_Name(), "GROUP");
  EXPECT_EQ(fields->get_Item(Variant("LIMIT"))->get_TypeName(), "TAGNUM");
  EXPECT_EQ(com::CStr(com::get(com::get(named, "Item", "ACKTAG"), "TypeName")), "TAG");
}

TEST_F(ViewInterfaces, EachInterfaceAnswersThroughItsProxyWithItsErrors) {
  com::Ptr<qv::IRecordPath> grid_path = path("ALMGRP");
  expect_error(3024, "DAO.Database", [&] {
    com::Ptr<qv::IRecordPath> destination = path("ALMGRP");
    std::string scratch = "T";
    as<qv::IQorvTree>()->DeepCopy(grid_path, destination, scratch);
  });
  // A name no member of the interface has is the late binding's own error.
  expect_error(438, "IQorvTree", [&] { com::call(by_name(as<qv::IQorvTree>()), "NoSuchMember"); });
}

TEST_F(ViewInterfaces, TheServersErrorsReachTheClientUnchanged) {
  com::Ptr<qv::IQorvTree> tree = as<qv::IQorvTree>();
  com::Ptr<qv::IRecordPath> missing = path("");
  missing->AddLevel("NOSUCH");
  expect_error(520, "cqorv6:OpenCDBOnly||Return Value = 0,CDBFile=NOSUCH", [&] { tree->ReturnFields(missing); });
  bool force = false;
  std::string application = app();
  tree->OpenQvapp(application);
  expect_error(517, "cqorv6:OpenAC||Return Value = 0,FldName=ACFile,FldValue=NOSUCH,ValFldName=ACFile,ValFldValue=NOSUCH",
               [&] { tree->GetACPointer(Variant("NOSUCH"), Variant::missing(), force); });
  tree->OpenQvapp(application);
  expect_error(534, "cqorv6:OpenAC||Return Value = -9,ACNumber=99",
               [&] { com::call(by_name(tree), "GetACPointer", Variant::missing(), int32_t{99}, false); });
  EXPECT_NE(tree->GetACPointer(Variant::missing(), Variant(int32_t{0}), force), 0);
}

}  // namespace
