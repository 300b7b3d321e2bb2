// The loaded block of table rows: the grid never reads a table whole, it fetches consecutive
// rows around the line asked for whenever that line lies outside the block, as one call that
// answers plain arrays.
#include <cmath>
#include <limits>

#include "Grid.h"
#include "com/array.h"
#include "com/basic.h"
#include "com/error.h"
#include "com/prompt.h"

namespace qorvgrid {
namespace {

constexpr int32_t least_block = 100;
constexpr int32_t lines_per_block = 8;
constexpr int16_t hourglass = 11, busy_fetching = 13, default_pointer = 0;

// Rounding of Basic's integer conversions: halves to the even neighbour.
int32_t rounded_half_even(double value) { return static_cast<int32_t>(std::nearbyint(value)); }

}  // namespace

int32_t Grid::BlockSize() {
  int64_t size = int64_t{lines_per_block} * cells().ShownLineCount();
  if (size > std::numeric_limits<int32_t>::max()) com::raise(com::err::overflow);
  return size >= least_block ? static_cast<int32_t>(size) : least_block;
}

int32_t Grid::RowsInBlock() { return mBlockValues.is_array() ? mBlockValues.array().ubound() : BlockSize(); }

int32_t Grid::BlockIndexOfRow(int32_t row) const {
  int32_t index = row - mBlockStart + 2;
  if (mInsertionPoint > 0 && row >= mInsertionPoint) index -= mInsertedRows ? mInsertedRows->Count() : 0;
  return index;
}

void Grid::LoadBlockFor(int32_t row) {
  const int32_t position = TableRowOfGridRow(row), first = mBlockStart, length = RowsInBlock();
  const int32_t margin = 2 * rounded_half_even(length / 8.0);
  // The start follows the line itself, not its table position: they differ by the inserted rows
  // above it, so the row asked for may then stand near the block's start.
  if (position >= first + length - 1 || first == 0) {
    com::Variant start(std::max(1, row - margin));
    FetchRowBlock(start);
  } else if (position + 1 < first) {
    com::Variant start(std::max(1, row + margin - length));
    FetchRowBlock(start);
  }
}

void Grid::FetchRowBlock(com::Variant &StartingRowPosition) {
  if (surface_) surface_->put_MousePointer(hourglass);
  cells().put_MousePointer(busy_fetching);
  try {
    int32_t count = BlockSize();
    com::Variant row_ids, first(int32_t{0});
    bool restrict_back_fill = false, exclude_first = false;
    com::Variant rows;
    {
      EventQueue::Busy waiting(queue_);
      if (!connection_.block_write()) com::raise(com::err::object_not_set);
      com::Variant no_row = com::Variant::missing();
      rows = connection_.block_write()->ReturnRecordsAs1DArrays(mRecordPath, count, no_row, StartingRowPosition,
                                                                  row_ids, restrict_back_fill, exclude_first, first);
    }
    // The old block serves until a whole new one has come.
    mBlockValues = rows;
    mBlockRowIDs = row_ids;
    mBlockStart = com::CLng(first);
    fetch_error_shown_ = false;
  } catch (const com::Error &error) {
    // Every shown line outside the block asks in turn: one box tells of a failing server, not
    // one for each line.
    if (!fetch_error_shown_) com::prompt::msgbox(error.description(), com::prompt::icon_exclamation, OwnText(1032));
    fetch_error_shown_ = true;
  }
  if (surface_) surface_->put_MousePointer(default_pointer);
  cells().put_MousePointer(default_pointer);
}

}  // namespace qorvgrid
