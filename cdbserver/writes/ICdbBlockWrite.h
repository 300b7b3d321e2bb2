// The members of ICdbBlockWrite on the server object, over its one state (cQorv6): the record
// grid's block reads and block writes.
#pragma once

#include <string>

#include "com/facet.h"
#include "interfaces/block_write.h"

namespace cdbserver {

class cQorv6;

class CdbBlockWriteMembers final : public com::Facet<qv::ICdbBlockWrite> {
 public:
  explicit CdbBlockWriteMembers(cQorv6 &server);

  int32_t UpdateBlock(const com::Variant &block_identifier, const com::Ptr<qv::IRecordPath> &table_path,
                      com::Variant &write_status_array, const com::Variant &row_id_array,
                      com::Variant &record_values_arr, const com::Variant &changed_fields,
                      const com::Variant &tag_definitions, const com::Variant &starting_index, int32_t &last_index_out,
                      std::string &error_field, std::string &error_value, std::string &error_message,
                      com::Ptr<qv::IBlockStatus> &status) override;
  // The batch begins as an array (0 To 0) and grows by one for each row, so row k sits at element
  // k and element 0 stays unused. restrict_back_fill is ignored.
  com::Variant ReturnRecordsAs1DArrays(com::Ptr<qv::IRecordPath> &path, int32_t &number_records,
                                       const com::Variant &starting_row_id, com::Variant &starting_row_position,
                                       com::Variant &row_id_array_out, bool &restrict_back_fill, bool &exclude_first,
                                       com::Variant &first_rec_pos_out) override;
  int32_t AddBlock(const com::Variant &block_identifier, const com::Ptr<qv::IRecordPath> &table_path,
                   com::Variant &write_status_array, com::Variant &row_id_array, com::Variant &record_values_arr,
                   const com::Variant &changed_fields, const com::Variant &tag_definitions,
                   const com::Variant &starting_index, int32_t &last_index_out, std::string &error_field,
                   std::string &error_value, std::string &error_message, com::Ptr<qv::IBlockStatus> &status) override;
  // New rows share the gap between the sequence values of row_id_after and the next row. With
  // values 10 and 20 and an upper bound of 4, the step is 10 / 5 = 2 and rows 1 to 4 get 12, 14,
  // 16 and 18. A gap no larger than the upper bound is refused with 543. After the last row each
  // gets 0. The resequence argument is ignored.
  int32_t InsertBlock(const com::Variant &block_identifier, const com::Ptr<qv::IRecordPath> &table_path,
                      const std::string &row_id_after, com::Variant &write_status_array, com::Variant &row_id_array,
                      bool resequence, com::Variant &record_values_arr, const com::Variant &changed_fields,
                      const com::Variant &tag_definitions, const com::Variant &starting_index, int32_t &last_index_out,
                      std::string &error_field, std::string &error_value, std::string &error_message,
                      com::Ptr<qv::IBlockStatus> &status) override;
  // Replaces delete_status_array with a new one sized by the row identifiers and sets 1 for each
  // row deleted, moving last_index_out along with it. Rows of an object table go to the server's
  // DeleteTagOfRow instead.
  int32_t DeleteBlock(const com::Variant &block_identifier, const com::Ptr<qv::IRecordPath> &table_path,
                      com::Variant &delete_status_array, const com::Variant &row_id_array,
                      const com::Variant &starting_index, int32_t &last_index_out, std::string &error_message,
                      com::Ptr<qv::IBlockStatus> &status) override;

 private:
  // Not owned; InsertBlock and DeleteBlock each hold a counted pointer to the server while they
  // run.
  cQorv6 &server_;
};

}  // namespace cdbserver
