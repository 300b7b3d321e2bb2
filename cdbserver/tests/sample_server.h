// The server program on a copy of the sample, as a client in the test process sees it: created
// through the class registry after the hub, with a recording sink of the hub in a process of its
// own, and the tag-edit program of the logging task in place. Rows are read back through a
// session of the test process.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "com/create.h"
#include "com/variant.h"
#include "hub_sink.h"
#include "interfaces/cdb_data.h"
#include "server_fixture.h"

namespace cdbserver::testing {

using Lines = std::vector<std::string>;

class SampleServer : public SampleCopy {
 protected:
  SampleServer();

  // The events that reached the sink, up to the marker event that this call sends last.
  Lines events();
  static std::string joined(const Lines &lines, size_t from = 0);
  // The values of a field in the rows of a table of application (the copy's own when "") in a
  // domain, in the order of the library's selection; related: of the table's first related table.
  Lines stored(const char *ac_file, const char *table_name, const char *field, bool related = false,
               const std::string &application = "", const char *domain = "SHARED");
  // Whether the server process has a file of application open: a session holds its tables.
  bool server_holds_files_of(const std::string &application);

  com::Variant hub_ = com::CreateObject("QorvCDBEvents.QorvEventServer");
  HubSink sink_;
  com::Variant server_ = com::CreateObject("QorvCDBServer.cQorv6");
  com::Ptr<qv::ICDBData> data_ = com::query<qv::ICDBData>(server_.object());
};

// An update event as the sink logs it: its path text and its field-change array, one column a
// field as "name=before>after".
struct LoggedUpdate {
  std::string text;
  Lines columns;
};
LoggedUpdate logged_update(const std::string &line);

}  // namespace cdbserver::testing
