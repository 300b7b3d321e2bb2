/*
 * Carries one block call from opening the table to its closing steps. StartRows fixes the range of
 * rows and reads the field layout, which the per-row steps then rely on. A row is sent to the
 * library by Write and recorded by Written; a refusal leaves through Stop as an exception that Run
 * turns into the result. Both the normal end and a stop pass through Close.
 */
#include "writes/block_write.h"

#include <optional>

#include "com/array.h"
#include "com/basic.h"
#include "com/error.h"
#include "records/control_calls.h"
#include "sessions/ErrorCodes.h"
#include "sessions/cQorv6.h"

namespace cdbserver {

using com::Variant;

namespace {

constexpr int32_t status_validation_error = -17;  // QVCFG_E_VALERR

}  // namespace

BlockWrite::BlockWrite(cQorv6 &server, BlockArguments &args, BlockProgress::Text text, RuntimeErrors errors)
    : server_(server), args_(args), progress_(*server.Clock, args.status, text), errors_(errors) {
  // Events left from an earlier call would otherwise be sent with this block's when Close flushes
  // the queue.
  server_.ClearPendingEvents();
}

bool BlockWrite::OpenTable() {
  server_.OpenRecordPath(args_.table_path, table_);
  if (table_ != 0) return true;
  Refuse(523);
  return false;
}

// Returns instead of throwing, so the caller must leave the block with the number itself.
int32_t BlockWrite::Refuse(int32_t number) {
  if (table_ != 0) ControlStatus(server_, "CdbSelectEnd", table_);
  args_.error_field.clear();
  args_.error_value.clear();
  args_.error_message = ErrorDescription(static_cast<int16_t>(number));
  return number;
}

void BlockWrite::PrepareRows(const com::Ptr<qv::IFields> &fields, std::initializer_list<Variant *> written_arrays) {
  fields_ = fields;
  server_.OpenRecordPath(args_.table_path, table_);
  StartRows(written_arrays);
}

void BlockWrite::StartRows(std::initializer_list<Variant *> written_arrays) {
  start_ = args_.starting_index.is_missing() ? 1 : com::CLng(args_.starting_index);
  ub_ = args_.row_ids.array().ubound();
  progress_.Start(ub_);
  // A row written whose answers cannot be stored would be reported as not written, and written
  // again when the caller resumes.
  for (Variant *array : written_arrays) {
    // With start 1 and upper bound 3, an array ending at 2 raises here; when no row is to be
    // written the arrays are not looked at.
    if (start_ <= ub_ && (!array->is_array() || array->array().ubound() < ub_)) com::raise(com::err::subscript);
  }
  // The rows' events name the table once, each with its own row.
  server_.AppendTableToPath(server_.WorkPath, table_);
  const int32_t count = ControlStatus(server_, "CdbNumFld", table_);
  layout_.assign(count, FieldSlot{});
  for (int32_t j = 0; j < count; ++j) {
    FieldSlot &slot = layout_[j];
    // A field that cannot be had keeps its slot, so positions still match the table; SetValues
    // stops with 536 only if a row's fields reach it.
    slot.found = ControlStatus(server_, "CdbNthFld", table_, j, Variant::ref(slot.handle)) == 0;
    slot.tag_info = slot.found && ControlStatus(server_, "FldGetFlag", slot.handle,
                                                server_.Constants.QVCFGFLD_FLAG_TAGINFO) ==
                                      server_.Constants.QVCFG_E_GOOD;
  }
}

std::string BlockWrite::RowID(int32_t i) const { return com::CStr(args_.row_ids.array().get({i})); }

void BlockWrite::Write(int32_t i, const char *operation) {
  int32_t valerr = 0;
  ControlStatus(server_, "ValErrCreate", Variant::ref(valerr));
  // Frees the handle on a refusal too, where Refused throws after copying the texts out of it. The
  // destructor must not let an error escape, since that would end the process.
  struct Destroyed {
    cQorv6 &server;
    int32_t &valerr;
    ~Destroyed() {
      try {
        ControlStatus(server, "ValErrDestroy", Variant::ref(valerr));
      } catch (const com::Error &) {  // the handle goes with the session
      }
    }
  } destroyed{server_, valerr};
  const int32_t rc = ControlStatus(server_, operation, table_, valerr);
  if (rc != 0) Refused(i, rc, valerr);
}

std::string BlockWrite::InsertRow(int32_t i, int32_t n, int32_t sequence) {
  int32_t sequence_field = 0;
  // A table without a sequence field skips this and is inserted into all the same.
  if (ControlStatus(server_, "CdbGetSeqfld", table_, Variant::ref(sequence_field)) == 0) {
    ControlStatus(server_, "SeqSetValue", sequence_field, sequence);
  }
  // The library inserts outside a selection.
  ControlStatus(server_, "CdbSelectEnd", table_);
  Write(i, "CdbRowInsert");
  // Taken from the buffer before the selection ends. With n = 4 and one tag-information field the
  // array runs from 0 to 3, values from 1.
  Variant stored = StoredValues(n, nullptr, true);
  ControlStatus(server_, "CdbSelectEnd", table_);
  const std::string row_id = server_.CurrentRowID(table_);
  args_.row_ids.array().set({i}, Variant(row_id));
  Written(i, std::move(stored));
  server_.WorkPath->SetRowID(row_id, 0, "");
  return row_id;
}

void BlockWrite::Written(int32_t i, Variant stored_values) {
  args_.record_values.array().set({i}, stored_values);
  args_.write_status.array().set({i}, Variant(int32_t{1}));
  // Moved last, once both arrays have taken the row's answers, so it never names a row whose
  // answers are lacking.
  args_.last_index_out = i;
}

// If row 4 is refused after row 3 was written, its status is 2 and last_index_out stays 3.
void BlockWrite::Refused(int32_t i, int32_t rc, int32_t valerr) {
  args_.write_status.array().set({i}, Variant(int32_t{2}));
  if (rc == status_validation_error) {
    Stop(540, ControlText(server_, "ValErrGetFldname", valerr), ControlText(server_, "ValErrGetFldvalue", valerr),
         ControlText(server_, "ValErrGetValmsg", valerr));
  }
  Stop(541, "Unknown field", "Unknown value", "Error Code " + std::to_string(rc));
}

// Must run inside Run's body, which catches Stopped. A message given as empty text stays empty;
// only an absent one is replaced by the number's description.
void BlockWrite::Stop(int32_t number, const std::string &field, const std::string &value,
                      std::optional<std::string> message) {
  args_.error_field = field;
  args_.error_value = value;
  args_.error_message = message ? *message : ErrorDescription(static_cast<int16_t>(number));
  throw Stopped{number};
}

int32_t BlockWrite::Finish() {
  progress_.Finished();
  return Close(0);
}

// When errors are answered, the last failing step decides: a stop with 541 followed by a failed
// flush answers the flush's number. When they are raised, the first failure is kept and thrown
// after the remaining steps, unless quietly is set because Run rethrows the original error.
int32_t BlockWrite::Close(int32_t result, bool quietly) {
  std::optional<com::Error> failed;
  auto attempt = [&](auto &&step) {
    try {
      step();
    } catch (const com::Error &error) {
      if (errors_ == RuntimeErrors::answered) {
        result = error.number();
      } else if (!failed) {
        failed = error;
      }
    }
  };
  if (table_ != 0) attempt([&] { ControlStatus(server_, "CdbSelectEnd", table_); });
  attempt([&] { progress_.End(); });
  // The rows written before a stop are announced with it; a hub that fails leaves them queued.
  attempt([&] { server_.FlushEvents(args_.block_identifier); });
  if (failed && !quietly) throw *failed;
  return result;
}

}  // namespace cdbserver
