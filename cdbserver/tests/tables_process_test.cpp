// The server's table members as a client in another process calls them by name.
#include <gtest/gtest.h>

#include "com/basic.h"
#include "com/create.h"
#include "server_fixture.h"

namespace {

using com::Variant;

class TablesProcess : public cdbserver::testing::SampleCopy {};

TEST_F(TablesProcess, AClientAsksTheServerForTheSelectionFieldsOfATableOfItsControl) {
  Variant server = com::CreateObject("QorvCDBServer.cQorv6");
  Variant control = com::get(server, "SessionHandle");
  int32_t session = open_session(control, install(), app());
  int32_t groups = 0;
  const int32_t acs = com::CLng(com::call(control, "SessNumAc", session));
  for (int32_t i = 0; i < acs && groups == 0; ++i) {
    int32_t ac = 0;
    ASSERT_EQ(0, com::CLng(com::call(control, "SessNthAc", session, i, Variant::ref(ac))));
    if (com::CLng(com::call(control, "AcOpenCdbs", ac, 1)) != 0) continue;
    const int32_t tables = com::CLng(com::call(control, "AcNumHdrcdb", ac));
    for (int32_t t = 0; t < tables && groups == 0; ++t) {
      int32_t table = 0;
      com::call(control, "AcNthHdrcdb", ac, t, Variant::ref(table));
      if (com::CStr(com::call(control, "CdbGetName", table)) == "ALMGRP") groups = table;
    }
  }
  ASSERT_NE(0, groups);
  // ALMDEF selects by GROUP and by TAGNAME, which relates to no column of ALMGRP.
  EXPECT_EQ(",GROUP,TAGNAME", com::CStr(com::call(server, "ReturnNeededSelectionFields", Variant::ref(groups))));
}

}  // namespace
