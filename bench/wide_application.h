// A copy of the sample with the AC WIDE of 20 tables: LEVEL1, whose rows relate LEVEL2's rows
// by GROUP, and 18 more; LEVEL1 holds one group and LEVEL2 rows of it (kWideRows unless told).
// With tags, LEVEL2 has a tag field OWNER too, each row naming one of the sample's tags.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "interfaces/record_path.h"
#include "qvcfg.h"

constexpr int32_t kWideTables = 20;
constexpr int32_t kWideRows = 100000;

// The tags that the rows' OWNER fields name in turn.
inline const std::vector<std::string> kWideOwners = {"FLOW", "PUMP1", "ALARMACK", "SETPOINT"};

// The AC's tables opened: LEVEL2, and LEVEL1 in *level1 where asked.
QVCFG_CDB *open_wide_tables(QVCFG_AC *wide, QVCFG_CDB **level1 = nullptr);
// The selection values of the one group in SHARED, for the next selection or insert of table
// (LEVEL1 or LEVEL2).
void select_wide_group(QVCFG_CDB *table);

class WideApplication {
 public:
  explicit WideApplication(int32_t rows = kWideRows, bool with_tags = false);
  ~WideApplication();

  std::string install() const { return dir_ + "/install"; }
  std::string app() const { return dir_ + "/app"; }
  // The record path of LEVEL2 below the one row of LEVEL1.
  com::Ptr<qv::IRecordPath> level2_path() const;
  // A session of the table library on the copy, in *session, and the AC WIDE of it.
  QVCFG_AC *open_session(QVCFG_SESS **session) const;

 private:
  void fill(int32_t rows, bool with_tags);

  std::string dir_;
};
