// One call of a block writer of ICdbBlockWrite: the steps that every writer shares, written once.
// The call clears the block event queue, opens the table, writes its rows one by one from the
// start index, and on every way out after the table was opened ends the table's selection and
// the caller's progress and sends the queued events as one block event. A row that cannot be
// written stops the block with a result number and the row's error texts. A run-time error
// becomes the result too, so that the writers never raise; only the deletion passes it on to its
// caller, after the same ending.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "com/variant.h"
#include "interfaces/block_write.h"
#include "interfaces/fields.h"
#include "interfaces/record_path.h"
#include "writes/block_progress.h"

namespace cdbserver {

class cQorv6;

// The arguments of a block call as the grid passes them. A writer that has no use for one of
// them passes a variable of its own.
struct BlockArguments {
  com::Variant block_identifier;
  com::Ptr<qv::IRecordPath> table_path;
  com::Variant &write_status;
  com::Variant &row_ids;
  com::Variant &record_values;
  const com::Variant &changed_fields;
  const com::Variant &tag_definitions;
  const com::Variant &starting_index;
  int32_t &last_index_out;
  std::string &error_field;
  std::string &error_value;
  std::string &error_message;
  com::Ptr<qv::IBlockStatus> status;
};

// What a row without values leaves in a field: its own stored value, or the empty text.
enum class Unvalued { own_value, empty_text };

// What a run-time error inside the call becomes: the call's result, or an error of the call.
enum class RuntimeErrors { answered, raised };

class BlockWrite {
 public:
  BlockWrite(cQorv6 &server, BlockArguments &args, BlockProgress::Text text,
             RuntimeErrors errors = RuntimeErrors::answered);

  // Runs body (which answers the result) under the block writers' handler.
  template <class Body>
  int32_t Run(Body &&body);

  // Opens the path's table; false, with 523 in the error texts, when it opens none.
  bool OpenTable();
  int32_t &table() { return table_; }
  // Refuses the block before any row: the selection ended, number and its description in the
  // error texts, no progress and no event.
  int32_t Refuse(int32_t number);
  // Opens the table again after its fields were described, and starts the rows.
  void PrepareRows(const com::Ptr<qv::IFields> &fields, std::initializer_list<com::Variant *> written_arrays);
  // Readies the rows from the start index to the upper bound of RowIDArray: the table named once
  // on the shared record path, the progress started. written_arrays must hold elements up to
  // that bound (else error 9, before any row is written).
  void StartRows(std::initializer_list<com::Variant *> written_arrays);
  int32_t start() const { return start_; }
  int32_t ub() const { return ub_; }
  // Element i of RowIDArray as text.
  std::string RowID(int32_t i) const;

  // ---- The per-row steps (block_rows.cpp)
  // The number of fields that row i writes: every field for every_field or a row without
  // values, else the fields up to the one its last value belongs to.
  int32_t FieldCount(int32_t i, bool every_field) const;
  // Sets the first n fields from row i's values (536 for a field that cannot be had, 530 for a
  // value the field refuses); changes, when given, gets each field's name, its present value
  // from present (RetrieveFields of the row) and the value set.
  void SetValues(int32_t i, int32_t n, Unvalued unvalued, com::Array *changes, const com::Variant &present);
  // Sets the fields that row i's ChangedFields list names (528 for a number that names none).
  void SetChangedFields(int32_t i);
  // Creates the tags that the first n fields name from row i's definitions, or stops with 539
  // at a tag that does not exist and has none.
  void MakeOrCheckTags(int32_t i, int32_t n);
  // Sets the fields of new row i (FieldCount's every_field), an unvalued field to the empty
  // text, then its changed fields and its tags; the number of fields it writes.
  int32_t SetNewRow(int32_t i, bool every_field);
  // The values of the first n fields as the buffer holds them, (0 To n), or (0 To n - t) when
  // shrunk; changes, when given, takes each as its value after.
  com::Variant StoredValues(int32_t n, com::Array *changes, bool shrunk) const;

  // ---- The ends of a row
  // Writes the row in the buffer with the library's operation (CdbSelectUpdate or CdbRowInsert),
  // which validates it; stops the block when it is refused.
  void Write(int32_t i, const char *operation);
  // Inserts row i of n fields with the sequence value (0: after the last row) and answers its
  // new identifier, which the shared record path names then.
  std::string InsertRow(int32_t i, int32_t n, int32_t sequence);
  // Row i was written, with these values as stored.
  void Written(int32_t i, com::Variant stored_values);
  // The table library refused row i with rc: 540 with the validation's texts, else 541.
  [[noreturn]] void Refused(int32_t i, int32_t rc, int32_t valerr);
  // Stops the block with number and the error texts; the descriptions of number by default.
  [[noreturn]] void Stop(int32_t number, const std::string &field = "", const std::string &value = "",
                         std::optional<std::string> message = std::nullopt);
  // After the last row: the final progress, and the result 0.
  int32_t Finish();

  cQorv6 &server() { return server_; }
  BlockArguments &args() { return args_; }
  BlockProgress &progress() { return progress_; }

 private:
  struct FieldSlot {
    int32_t handle = 0;
    bool found = false;
    bool tag_info = false;
  };
  struct Stopped {
    int32_t number;
  };

  // Ends the selection, the progress and sends the queued events; every step runs. A step that
  // fails makes its error's number the result, or, when errors are raised, its error is raised
  // once the steps ran (quietly: not at all).
  int32_t Close(int32_t result, bool quietly = false);
  // Calls each(slot, j, p) for the first n fields but the tag-information fields, p counting
  // them from 1; missing(j) for a field the table did not give.
  template <class Each, class Missing>
  void ForEachValueField(int32_t n, Each &&each, Missing &&missing) const;
  com::Variant RowElement(const com::Variant &arrays, int32_t i) const;

  cQorv6 &server_;
  BlockArguments &args_;
  BlockProgress progress_;
  RuntimeErrors errors_;
  int32_t table_ = 0;
  int32_t start_ = 1;
  int32_t ub_ = 0;
  com::Ptr<qv::IFields> fields_;
  std::vector<FieldSlot> layout_;  // every field of the table, in field order
};

template <class Body>
int32_t BlockWrite::Run(Body &&body) {
  try {
    return std::forward<Body>(body)();
  } catch (const Stopped &stop) {
    return Close(stop.number);
  } catch (const com::Error &error) {
    if (errors_ == RuntimeErrors::answered) return Close(error.number());
    Close(error.number(), true);
    throw;
  }
}

}  // namespace cdbserver
