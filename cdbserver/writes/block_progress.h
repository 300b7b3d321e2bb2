// The progress of one block call, reported through the caller's IBlockStatus while the caller
// waits in the call: nothing in the first second, then BlockStatusBegin once and BlockStatus at
// most once a second after a written row, a last BlockStatus for the whole block, and
// BlockStatusEnd once on every way out. Without a call-back nothing is called and the clock is
// not read.
#pragma once

#include <cstdint>
#include <string>

#include "interfaces/block_write.h"
#include "writes/tick_clock.h"

namespace cdbserver {

class BlockProgress {
 public:
  // The label of row i of ub.
  using Text = std::string (*)(int32_t i, int32_t ub);

  BlockProgress(TickClock &clock, com::Ptr<qv::IBlockStatus> status, Text text);

  // Before the first row of a block of rows up to ub: the time that the first report waits from.
  void Start(int32_t ub);
  // After row i was written.
  void RowWritten(int32_t i);
  // After the last row: the whole block, whether or not a report was made before.
  void Finished();
  // Hides the caller's progress; only the first call reaches it.
  void End();

 private:
  void Report(bool begin, int32_t i);

  TickClock &clock_;
  com::Ptr<qv::IBlockStatus> status_;
  int32_t ub_ = 0;
  Text text_;
  uint32_t start_ = 0;
  uint32_t last_report_ = 0;
  bool reported_ = false;
  bool ended_ = false;
};

// "Record  i  of  ub " in the server's own words (its message 1008), as UpdateBlock reports.
std::string LocalizedRowText(int32_t i, int32_t ub);
// "Record i of ub", as the other block writers build it.
std::string PlainRowText(int32_t i, int32_t ub);

}  // namespace cdbserver
