// The server object in the test process with its installation directory set on a copy of the
// sample, and record paths built level by level.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "com/basic.h"
#include "sample_rows.h"
#include "server_fixture.h"
#include "sessions/cQorv6.h"

namespace cdbserver::testing {

struct Level {
  std::string table;
  std::vector<std::pair<std::string, std::string>> selection = {};
  std::string row = {};
  std::string filter = {};
};

class Tables : public SampleCopy {
 protected:
  Tables();

  // A path of the copy's application (or of application) in task and domain.
  com::Ptr<qv::IRecordPath> path(const std::string &task, const std::string &domain, const std::vector<Level> &levels,
                                 const std::string &application = "");
  // Opens a path; the handle, and the status in status.
  int32_t open(com::Ptr<qv::IRecordPath> path, int32_t *status = nullptr);
  // The number from 0 of a field of the path's table (-1, and a failure, when it has none).
  int32_t field_number(com::Ptr<qv::IRecordPath> path, const std::string &name);
  // The current row's values by field name.
  std::string value(int32_t table, const std::string &field);
  // Adds count rows of the tag FLOW to the copy's LOGDEF of domain SHARED, with the sequence
  // values that sequence gives for n from 1.
  void add_log_rows(int32_t count, int32_t (*sequence)(int32_t));

  com::Ptr<cQorv6> server_ = com::make<cQorv6>();
};

}  // namespace cdbserver::testing
