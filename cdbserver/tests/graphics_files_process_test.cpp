// The graphics of a domain as the tree lists them through the server program: read from the copy
// ndisp.dbf of the application's display table, which every call makes afresh and leaves.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "com/array.h"
#include "com/basic.h"
#include "com/create.h"
#include "com/error.h"
#include "dbase/dbase.h"
#include "interfaces/qorv_tree.h"
#include "server_fixture.h"

namespace {

using com::Variant;
using Texts = std::vector<std::string>;
using Rows = std::vector<std::pair<std::string, std::string>>;

// Gives a copy of the sample application a display table of its own, and helpers to rewrite it and
// to read the server's answer.
class GraphicsFiles : public cdbserver::testing::SampleCopy {
 protected:
  // The USER row stands between SHARED rows, and the SHARED names are not in alphabetical order,
  // so a correct list shows both the selection by domain and the record order.
  GraphicsFiles() {
    write_display_table({{"SHARED", "PLANT"}, {"USER", "MINE"}, {"SHARED", "BOILER"}, {"SHARED", "TANKS"}});
  }

  // The application's NDISP.CDB of (DOMAIN, DISPLAY) rows, as the table library writes it.
  void write_display_table(const Rows &rows) {
    // Set up once and shared by later calls. With safety off, d4create may replace an existing
    // table, which the test that writes the table a second time needs.
    static dbase::Code4 context = [] {
      dbase::Code4 made;
      dbase::code4init(&made);
      made.safety = false;
      return made;
    }();
    // The entry with the null name ends the field list.
    const dbase::Field4Info fields[] = {{"DOMAIN", 'C', 8, 0}, {"DISPLAY", 'C', 32, 0}, {nullptr, 0, 0, 0}};
    dbase::Data4 *data = dbase::d4create(&context, (app() + "/NDISP.CDB").c_str(), fields, nullptr);
    ASSERT_NE(nullptr, data);
    for (const auto &[domain, display] : rows) {
      dbase::d4append_start(data);
      dbase::f4assign(dbase::d4field(data, "DOMAIN"), domain.c_str());
      dbase::f4assign(dbase::d4field(data, "DISPLAY"), display.c_str());
      dbase::d4append(data);
    }
    // Closing here puts the rows on disk before the server, another process, copies the file.
    dbase::d4close(data);
  }
  com::Ptr<qv::IRecordPath> path(const std::string &domain) {
    auto result = com::create<qv::IRecordPath>("QorvCDBObjects.cRecordPath");
    result->put_Application(app());
    result->put_Task("NDISP");
    result->put_Domain(domain);
    return result;
  }
  // Element 0 is unused and empty; names start at 1. A domain without displays gives an upper
  // bound of 0, so the loop adds nothing.
  static Texts list(const Variant &graphics) {
    const com::Array &items = graphics.array();
    EXPECT_EQ(0, items.lbound());
    EXPECT_TRUE(items.get({0}).is_empty());
    Texts found;
    for (int32_t k = 1; k <= items.ubound(); ++k) found.push_back(com::CStr(items.get({k})));
    return found;
  }
  // Reads bytes unchanged for an exact comparison. A file that cannot be opened reads as an empty
  // string.
  std::string file(const std::string &name) {
    std::ifstream in(app() + "/" + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  static com::Ptr<qv::IQorvTree> new_server() {
    Variant server = com::CreateObject("QorvCDBServer.cQorv6");
    return com::query<qv::IQorvTree>(server.object());
  }

  com::Ptr<qv::IQorvTree> tree_ = new_server();
};

TEST_F(GraphicsFiles, TheDomainsDisplaysInRecordOrder) {
  struct Case {
    std::string domain;
    Texts expected;
  };
  // The domain matches in either case, but otherwise as a plain value. Pasted into a condition,
  // the text with OR would select rows; here it is a name that no row has.
  for (const Case &c : std::vector<Case>{{"SHARED", {"PLANT", "BOILER", "TANKS"}},
                                         {"shared", {"PLANT", "BOILER", "TANKS"}},
                                         {"USER", {"MINE"}},
                                         {"NOSUCH", {}},
                                         {"SH' OR '1'='1", {}},
                                         {"\"SHARED\"", {}}}) {
    EXPECT_EQ(c.expected, list(tree_->ReturnGraphicsFiles(path(c.domain)))) << c.domain;
  }
}

TEST_F(GraphicsFiles, TheCopyIsMadeOnEveryCallAndLeftThere) {
  ASSERT_FALSE(std::filesystem::exists(app() + "/ndisp.dbf"));
  tree_->ReturnGraphicsFiles(path("SHARED"));
  EXPECT_EQ(file("NDISP.CDB"), file("ndisp.dbf"));

  write_display_table({{"SHARED", "NEWPLANT"}});
  // A copy kept from the first call would still list the three old displays.
  EXPECT_EQ(Texts{"NEWPLANT"}, list(tree_->ReturnGraphicsFiles(path("SHARED"))));
  EXPECT_EQ(file("NDISP.CDB"), file("ndisp.dbf"));

  std::filesystem::remove(app() + "/NDISP.CDB");
  try {
    // Without the source table the copy from the previous call is not used in its place; the call
    // fails.
    tree_->ReturnGraphicsFiles(path("SHARED"));
    FAIL() << "no error";
  } catch (const com::Error &error) {
    EXPECT_EQ(53, error.number());
  }
  // The copy of the last call stays as it was.
  EXPECT_TRUE(std::filesystem::exists(app() + "/ndisp.dbf"));
}

TEST_F(GraphicsFiles, TwoServerProcessesListingAtOnceEachReadTheWholeList) {
  // Each thread adds to its own vector, so no lock is needed. The vectors are read only after both
  // threads have been joined.
  std::vector<Texts> answers[2];
  std::vector<std::thread> clients;
  for (auto &answer : answers) {
    clients.emplace_back([this, &answer] {
      com::Ptr<qv::IQorvTree> tree = new_server();
      for (int i = 0; i < 20; ++i) answer.push_back(list(tree->ReturnGraphicsFiles(path("SHARED"))));
    });
  }
  for (std::thread &client : clients) client.join();
  for (const auto &answer : answers) {
    ASSERT_EQ(20u, answer.size());
    for (const Texts &found : answer) EXPECT_EQ((Texts{"PLANT", "BOILER", "TANKS"}), found);
  }
}

}  // namespace
