/*
 * Lets a test act as a client of the server program and see what the server did from outside it.
 * Events are read from the log of a recording sink, stored rows through a library session of the
 * test process, and open files from the server's entries in /proc. The event lines that events
 * collects can be handed to logged_update, which takes an update event apart into its path text
 * and field changes.
 */
#include "sample_server.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <sstream>
#include <thread>

#include "com/late_binding.h"
#include "qvcfg.h"
#include "table_filler.h"
#include "test_processes.h"

namespace cdbserver::testing {

using com::Variant;

// The hub, the sink and the server already exist here, as members are made before the body runs.
// The directory has to exist before the program is copied into it.
SampleServer::SampleServer() {
  std::filesystem::create_directories(dir_ / "install/bin");
  std::filesystem::copy_file(QV_TGEDIT_STANDIN, dir_ / "install/bin/lgtgedit");
  data_->put_Qorv(install());
}

// Fires a marker event, then reads the whole log again every 5 ms until the marker's line shows
// up, and returns the lines before it. After 10 seconds the test fails, but the lines seen so far
// are still returned.
Lines SampleServer::events() {
  Variant sender = com::CreateObject("HubTestPeer.Peer");
  com::call(sender, "Fire", int32_t{4}, "", "end", "marker", int32_t{0});
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  for (;;) {
    std::istringstream log(sink_.log());
    Lines lines;
    for (std::string line; std::getline(log, line);) {
      if (line == "5(2):end,marker") return lines;
      lines.push_back(line);
    }
    if (std::chrono::steady_clock::now() > deadline) {
      ADD_FAILURE() << "the marker did not arrive";
      return lines;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

// Joins the lines from index from with bars: a, b, c from 1 give "b|c". A start past the end gives
// an empty text.
std::string SampleServer::joined(const Lines &lines, size_t from) {
  std::string text;
  for (size_t i = from; i < lines.size(); ++i) text += (i > from ? "|" : "") + lines[i];
  return text;
}

Lines SampleServer::stored(const char *ac_file, const char *table_name, const char *field, bool related,
                           const std::string &application, const char *domain) {
  TableFiller reader(install(), application.empty() ? app() : application, ac_file);
  QVCFG_CDB *table = reader.header(table_name);
  if (related) table = TableFiller::related(table);
  Lines values;
  QVCFG_DOMFLD *domain_field = nullptr;
  // The domain is set before the selection begins, so that the selection is limited to it. A table
  // without a domain field skips this step.
  if (qvCfgCDB_get_domfld(table, &domain_field) == QVCFG_E_GOOD) qvCfgDom_set_value(domain_field, domain);
  qvCfgCDB_select_begin(table);
  for (int32_t status = qvCfgCDB_select_first(table); status == QVCFG_E_GOOD; status = qvCfgCDB_select_next(table)) {
    QVCFG_FLD *column = nullptr;
    qvCfgCDB_find_fld(table, field, &column);
    char value[128] = {};
    qvCfgFld_get_value(column, value, sizeof value);
    values.emplace_back(value);
  }
  qvCfgCDB_select_end(table);
  return values;
}

bool SampleServer::server_holds_files_of(const std::string &application) {
  const pid_t server = process_of("QorvCDBServer", environment_.runtime_dir());
  EXPECT_NE(0, server);
  // The links in /proc hold resolved paths, so the directory is resolved too. The slash added
  // below keeps "app" from matching files of "app2".
  const std::string directory = std::filesystem::canonical(application);
  for (const auto &entry : std::filesystem::directory_iterator("/proc/" + std::to_string(server) + "/fd")) {
    // A descriptor can be closed between listing and reading; the error code then leaves an empty
    // target, which matches nothing.
    std::error_code error;
    const std::string target = std::filesystem::read_symlink(entry.path(), error);
    if (target.starts_with(directory + "/")) return true;
  }
  return false;
}

// Searches from the end of the line: the array starts at the last ",[", and the path text lies
// between the ">," before it and the array.
LoggedUpdate logged_update(const std::string &line) {
  EXPECT_EQ(0u, line.find("2(3):<")) << line;
  const size_t array = line.rfind(",[");
  const size_t text = line.rfind(">,", array);
  // The array's elements in storage order: four to a column, column 0 first.
  Lines elements;
  std::stringstream split(line.substr(array + 2, line.size() - array - 3));
  for (std::string element; std::getline(split, element, '|');) elements.push_back(element);
  // getline yields no element after a final bar, so an empty last value is added by hand.
  if (line.size() >= 2 && line[line.size() - 2] == '|') elements.emplace_back();
  LoggedUpdate update{line.substr(text + 2, array - text - 2), {}};
  // Starts at 4 to pass over column 0. In a column, element 0 is skipped and the others are name,
  // before and after: MODE, 1, 2 become "MODE=1>2".
  for (size_t k = 4; k + 3 < elements.size(); k += 4) {
    update.columns.push_back(elements[k + 1] + "=" + elements[k + 2] + ">" + elements[k + 3]);
  }
  return update;
}

}  // namespace cdbserver::testing
