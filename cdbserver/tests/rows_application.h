// A copy of the sample whose AC ROWS holds tables of known rows, filled through the table
// library in the test process before the server program is started:
// - NUMBERS: rows N00001, N00002, ... (20 unless told otherwise), in that order;
// - EMPTY: no rows;
// - PARENT: rows G1 and G2, each relating the CHILD rows of its group: C1 to C3 below G1, C4
//   and C5 below G2;
// - TAGGED: no rows; the tag field T with its tag-information field, then B, and the tag field U;
// - PLAIN: rows P1 to P3, a table without row identifiers;
// - HOUSE: rows H1 to H3 with the tag field OWNER (FLOW, blank, PUMP1), and two related tables:
//   ROOM (R1 and R2 below H1, R3 below H2) and DOOR (D1 below H1);
// - ORDERED: rows O1 to O10 in the order of their sequence field, the only column of its index
//   after the domain. (The library makes every other index column a select field, which takes
//   the value of each row read, so a first or last row sought after a read stays on that row's
//   key.)
// Every row is of the domain SHARED.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "com/basic.h"
#include "interfaces/record_path.h"
#include "server_fixture.h"

namespace cdbserver::testing {

class RowsApplication : public SampleCopy {
 protected:
  explicit RowsApplication(int32_t numbers = 20);

  // The path of task ROWS in SHARED through the tables given (a row of a level as "TABLE:row",
  // "TABLE?filter" for the last level's filter).
  com::Ptr<qv::IRecordPath> rows_path(const std::vector<std::string> &levels);
  // The name of the row N at position n of NUMBERS.
  static std::string number_name(int32_t n);
  // The names of NUMBERS from position first to last.
  static std::vector<std::string> numbers(int32_t first, int32_t last);
  // The texts as a list from element 0, as the grid passes a row's values.
  static com::Variant list_of(const std::vector<std::string> &items);
};

// Writes the AC NDISP (table NDISP of DOMAIN and DISPLAY) into the installation install and its
// entry, "NDISP.AC", into the installation's table map.
void AddDisplayTask(const std::string &install);

}  // namespace cdbserver::testing
