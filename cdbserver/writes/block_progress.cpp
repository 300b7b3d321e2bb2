/*
 * Turns written rows into calls on the caller's status object, spaced by clock ticks. Start must
 * precede the first RowWritten, since it sets the upper bound shown and the tick that the first
 * delay counts from.
 */
#include "writes/block_progress.h"

#include "localization/localization_functions.h"

namespace cdbserver {

namespace {

// The interval must be exceeded: a difference of 1000 stays silent, 1001 reports.
constexpr uint32_t report_interval_ms = 1000;
constexpr int32_t row_of_rows_message = 1008;

}  // namespace

BlockProgress::BlockProgress(TickClock &clock, com::Ptr<qv::IBlockStatus> status, Text text)
    : clock_(clock), status_(std::move(status)), text_(text) {}

void BlockProgress::Start(int32_t ub) {
  ub_ = ub;
  if (status_) start_ = clock_.GetTickCount();
}

void BlockProgress::RowWritten(int32_t i) {
  if (!status_) return;
  const uint32_t now = clock_.GetTickCount();
  // Differences of unsigned ticks stay right across the counter's wrap-around.
  if (!reported_ ? now - start_ > report_interval_ms : now - last_report_ > report_interval_ms) {
    // reported_ is still false for the first report, which therefore goes to BlockStatusBegin.
    Report(!reported_, i);
    reported_ = true;
    last_report_ = now;
  }
}

void BlockProgress::Finished() {
  if (status_) Report(false, ub_);
}

void BlockProgress::End() {
  if (!status_ || ended_) return;
  // Set before the call, so that a call-back that fails is not called again when the block is
  // closed a second time.
  ended_ = true;
  status_->BlockStatusEnd();
}

void BlockProgress::Report(bool begin, int32_t i) {
  com::Variant min_val(int32_t{0}), max_val(ub_), current_val(i), label(text_(i, ub_)), unused{std::string()};
  if (begin) {
    status_->BlockStatusBegin(min_val, max_val, current_val, label, unused);
  } else {
    status_->BlockStatus(min_val, max_val, current_val, label, unused);
  }
}

std::string LocalizedRowText(int32_t i, int32_t ub) {
  return localization::LoadModuleString("QorvCDBServer", row_of_rows_message, i, ub);
}

std::string PlainRowText(int32_t i, int32_t ub) {
  return "Record " + std::to_string(i) + " of " + std::to_string(ub);
}

}  // namespace cdbserver
