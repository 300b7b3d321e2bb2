// Batches of rows of IQorvGrid: as table data, as flat arrays and as batch arrays with the
// backward fill, and the identifier of a row some rows away.
#include "com/array.h"
#include "com/basic.h"
#include "com/create.h"
#include "records/IQorvGrid.h"
#include "records/control_calls.h"
#include "records/member_frame.h"
#include "sessions/cQorv6.h"
#include "sessions/record_arrays.h"

namespace cdbserver {

using com::Variant;

namespace {

// Adds the current row of table, its fields with their tags' attribute texts, as a record; the
// columns are those of the first row added.
void AddCurrentRow(cQorv6 &server, int32_t &table, com::Ptr<qv::IFields> &fields, com::Ptr<qv::ITableData> &data,
                   cQorv6::FieldColumns &columns) {
  const std::string row_id = server.CurrentRowID(table);
  bool tag_attributes = true;
  data->AddRecord(row_id, server.RetrieveFields(table, tag_attributes, fields, columns));
}

// The rows of a batch array: (0 To 3, 0 To r), row r holding the row's fields, its record number
// and its sequence value as text ("" without a sequence field).
class BatchRows {
 public:
  BatchRows(cQorv6 &server, int32_t &table, bool tag_attributes)
      : server_(server), table_(table), tag_attributes_(tag_attributes) {
    if (tag_attributes_) fields_ = server_.BuildFields(table_);
  }

  void AddCurrent(Variant &batch) {
    com::Array &rows = batch.array();
    const int32_t r = rows.ubound(2) + 1;
    rows.redim_preserve({{0, 3}, {0, r}});
    rows.set({1, r}, server_.RetrieveFields(table_, tag_attributes_, fields_, columns_));
    int32_t number = 0;
    ControlStatus(server_, "CdbRowno", table_, Variant::ref(number));
    rows.set({2, r}, Variant(number));
    std::string sequence_text;
    int32_t sequence = 0;
    if (ControlStatus(server_, "CdbGetSeqfld", table_, Variant::ref(sequence)) == 0) {
      int32_t value = 0;
      ControlStatus(server_, "SeqGetValue", sequence, Variant::ref(value));
      sequence_text = std::to_string(value);
    }
    rows.set({3, r}, Variant(sequence_text));
  }

 private:
  cQorv6 &server_;
  int32_t &table_;
  bool tag_attributes_;
  com::Ptr<qv::IFields> fields_;
  cQorv6::FieldColumns columns_;
};

int32_t RowCount(const Variant &batch) { return batch.array().ubound(2); }

}  // namespace

com::Ptr<qv::ITableData> QorvGridMembers::GetTableData(com::Ptr<qv::IRecordPath> &path, int32_t &number_records,
                                                       bool &more_records, bool &inclusive,
                                                       std::string &starting_record_id, Variant &skip,
                                                       Variant &record_id_list) {
  return MemberFrame(server_, [&] {
    auto data = com::create<qv::ITableData>("QorvCDBObjects.cTableData");
    data->putref_RecordPath(path);
    int32_t table = 0;
    int32_t status = server_.OpenRecordPath(path, table);
    com::Ptr<qv::IFields> fields = server_.BuildFields(table);
    data->putref_Fields(fields);
    cQorv6::FieldColumns columns;

    if (!record_id_list.is_missing()) {
      const com::Array &list = record_id_list.array();
      for (int32_t i = 1; i <= list.ubound(); ++i) {
        if (server_.SelectRow(table, com::CStr(list.get({i}))) == 0) AddCurrentRow(server_, table, fields, data, columns);
      }
      number_records = data->get_Count();
      ControlStatus(server_, "CdbSelectEnd", table);
      return data;
    }

    int32_t first = 1;
    if (!com::Trim(starting_record_id).empty()) {
      // A start row that selects nothing leaves the table where the failed positioning did.
      server_.SelectRow(table, starting_record_id);
      if (!skip.is_missing()) status = ControlStatus(server_, "CdbSelectSkip", table, com::CLng(skip));
      if (inclusive) {
        AddCurrentRow(server_, table, fields, data, columns);
        first = 2;
      }
      status = ControlStatus(server_, "CdbSelectNext", table);
    } else if (!skip.is_missing()) {
      // Skip n starts the batch at the (n + 1)-th row.
      const int32_t rows_to_skip = com::CLng(skip);
      status = ControlStatus(server_, "CdbSelectFirst", table);
      if (rows_to_skip != 0) {
        ControlStatus(server_, "CdbSelectSkip", table, rows_to_skip - 1);
        status = ControlStatus(server_, rows_to_skip < 0 ? "CdbSelectPrevious" : "CdbSelectNext", table);
      }
    }

    more_records = true;
    if (status == 0) {
      for (int32_t i = first; i <= number_records; ++i) {
        AddCurrentRow(server_, table, fields, data, columns);
        if (ControlStatus(server_, "CdbSelectNext", table) != 0) {
          more_records = false;
          break;
        }
      }
    } else {
      more_records = false;
    }
    number_records = data->get_Count();
    ControlStatus(server_, "CdbSelectEnd", table);
    return data;
  });
}

void QorvGridMembers::GetRecordsIntoArray(com::Ptr<qv::IRecordPath> &path, int32_t &number_records,
                                          bool &more_records, Variant &record_array_out, Variant &row_id_array_out,
                                          bool &inclusive, std::string &starting_record_id, Variant &skip,
                                          Variant &record_id_list) {
  // A list that holds no array is not used; a list that does stands for the start and the skip.
  const bool by_list = com::IsArray(record_id_list);
  Variant list = by_list ? record_id_list : Variant::missing();
  Variant skip_given = by_list ? Variant::missing() : skip;
  std::string start = by_list || com::Trim(starting_record_id).empty() ? std::string() : starting_record_id;
  com::Ptr<qv::ITableData> data =
      GetTableData(path, number_records, more_records, inclusive, start, skip_given, list);
  server_.TableDataToArrays(data, path, record_array_out, row_id_array_out);
}

Variant QorvGridMembers::ReturnRecords(com::Ptr<qv::IRecordPath> &path, int32_t &number_records, bool &more_records,
                                       bool &inclusive, std::string &starting_record_id, bool &tag_attributes,
                                       bool &restrict_backward_fill) {
  return MemberFrame(server_, [&] {
    Variant forward = EmptyRecordArray();
    int32_t table = 0;
    int32_t status = server_.OpenRecordPath(path, table);
    server_.AppendTableToPath(server_.WorkPath, table);
    BatchRows rows(server_, table, tag_attributes);
    auto end_selection = [&] { ControlStatus(server_, "CdbSelectEnd", table); };

    const bool from_row = !com::Trim(starting_record_id).empty();
    int32_t first = 1;
    if (from_row) {
      server_.SelectRow(table, starting_record_id);
      if (inclusive) {
        rows.AddCurrent(forward);
        first = 2;
      }
      status = ControlStatus(server_, "CdbSelectNext", table);
    }
    more_records = true;
    if (status == 0) {
      for (int32_t i = first; i <= number_records; ++i) {
        rows.AddCurrent(forward);
        if (ControlStatus(server_, "CdbSelectNext", table) != 0) {
          more_records = false;
          end_selection();
          break;
        }
      }
    } else {
      more_records = false;
    }

    // A batch from a row that ran into the end is filled with the rows before it, to at most
    // NumberRecords - 1 rows in all.
    const int32_t read = RowCount(forward);
    if (more_records || !from_row || restrict_backward_fill || number_records <= read + 1) {
      end_selection();
      return forward;
    }
    if (server_.SelectRow(table, starting_record_id) != 0 ||
        (inclusive && ControlStatus(server_, "CdbSelectPrevious", table) != 0)) {
      end_selection();
      return forward;
    }
    Variant backward = EmptyRecordArray();
    for (int32_t i = 1; i <= number_records - read - 1; ++i) {
      rows.AddCurrent(backward);
      if (ControlStatus(server_, "CdbSelectPrevious", table) != 0) break;
    }
    Variant merged = server_.MergeRecords(forward, backward);
    end_selection();
    return merged;
  });
}

std::string QorvGridMembers::ReturnRowID(com::Ptr<qv::IRecordPath> &path, std::string &starting_record_id,
                                         int32_t &offset, bool &reverse) {
  return MemberFrame(server_, [&] {
    int32_t table = 0;
    server_.OpenRecordPath(path, table);
    auto answer = [&](std::string row) {
      ControlStatus(server_, "CdbSelectEnd", table);
      return row;
    };
    if (server_.SelectRow(table, starting_record_id) != 0) return answer(starting_record_id);
    if (offset == -1) {
      ControlStatus(server_, reverse ? "CdbSelectFirst" : "CdbSelectLast", table);
      return answer(server_.CurrentRowID(table));
    }
    if (offset <= 0) return answer(starting_record_id);
    // A step past an end leaves no row current, whose number would be -1 on a table without row
    // identifiers: the walk answers the row it stood on.
    std::string reached = server_.CurrentRowID(table);
    for (int32_t step = 1; step <= offset; ++step) {
      if (ControlStatus(server_, reverse ? "CdbSelectPrevious" : "CdbSelectNext", table) != 0) break;
      // Each reached row is confirmed as the position the next step starts from.
      reached = server_.CurrentRowID(table);
      if (server_.SelectRow(table, reached) != 0) return answer(server_.CurrentRowID(table));
    }
    return answer(reached);
  });
}

}  // namespace cdbserver
