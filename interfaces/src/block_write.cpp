/*
 * Numbers the members of the block-writing interface and of the status interface it reports to,
 * and defines a proxy for each. A block call carries whole arrays of rows in one call and takes an
 * IBlockStatus pointer as its last argument, except for ReturnRecordsAs1DArrays, which has none.
 * Both proxies hand their arguments to forward in declared order and store nothing.
 */
#include "interfaces/block_write.h"

#include "com/typed_proxy.h"

namespace qv {

// IBlockStatus lists no required counts, while each ICdbBlockWrite method does. The count covers
// the leading arguments: UpdateBlock needs five, up to record_values_arr, and the eight from
// changed_fields onward may be left out.
QV_COM_TABLE(IBlockStatus,
             QV_COM_METHOD(IBlockStatus, BlockStatus, 1),
             QV_COM_METHOD(IBlockStatus, BlockStatusBegin, 2),
             QV_COM_METHOD(IBlockStatus, BlockStatusEnd, 3))

QV_COM_TABLE(ICdbBlockWrite,
             QV_COM_METHOD(ICdbBlockWrite, UpdateBlock, 1, com::required(5)),
             QV_COM_METHOD(ICdbBlockWrite, ReturnRecordsAs1DArrays, 2, com::required(2)),
             QV_COM_METHOD(ICdbBlockWrite, AddBlock, 3, com::required(5)),
             QV_COM_METHOD(ICdbBlockWrite, InsertBlock, 4, com::required(7)),
             QV_COM_METHOD(ICdbBlockWrite, DeleteBlock, 5, com::required(4)))

namespace {

// The grid carries IBlockStatus beside its own interfaces: calls through the proxy go to this
// interface's members, not to the object's default ones.
class BlockStatusProxy final : public com::InterfaceBoundProxy<IBlockStatus> {
 public:
  using InterfaceBoundProxy::InterfaceBoundProxy;
  // Has the same five Variant parameters as BlockStatusBegin, so the member named in forward is
  // what keeps a progress report from being sent as a start.
  void BlockStatus(com::Variant &min_val, com::Variant &max_val, com::Variant &current_val,
                   com::Variant &block_description1, com::Variant &block_description2) override {
    forward<&IBlockStatus::BlockStatus>(min_val, max_val, current_val, block_description1, block_description2);
  }
  void BlockStatusBegin(com::Variant &min_val, com::Variant &max_val, com::Variant &current_val,
                        com::Variant &block_description1, com::Variant &block_description2) override {
    forward<&IBlockStatus::BlockStatusBegin>(min_val, max_val, current_val, block_description1, block_description2);
  }
  // Takes no values, so a receiver that needs the range at the end must remember it from the
  // earlier calls.
  void BlockStatusEnd() override { forward<&IBlockStatus::BlockStatusEnd>(); }
};

// Bound to ICdbBlockWrite in the same way, so its calls reach that interface's members and not the
// defaults of the object behind it.
class CdbBlockWriteProxy final : public com::InterfaceBoundProxy<ICdbBlockWrite> {
 public:
  using InterfaceBoundProxy::InterfaceBoundProxy;
  // Besides the int32_t result, the call can report through last_index_out, the three error
  // strings and write_status_array. row_id_array is read-only here because the rows already exist.
  int32_t UpdateBlock(const com::Variant &block_identifier, const com::Ptr<IRecordPath> &table_path,
                      com::Variant &write_status_array, const com::Variant &row_id_array,
                      com::Variant &record_values_arr, const com::Variant &changed_fields,
                      const com::Variant &tag_definitions, const com::Variant &starting_index, int32_t &last_index_out,
                      std::string &error_field, std::string &error_value, std::string &error_message,
                      com::Ptr<IBlockStatus> &status) override {
    return forward<&ICdbBlockWrite::UpdateBlock>(block_identifier, table_path, write_status_array, row_id_array,
                                                 record_values_arr, changed_fields, tag_definitions, starting_index,
                                                 last_index_out, error_field, error_value, error_message, status);
  }
  // Only path and number_records are required. starting_row_id is read-only, but
  // starting_row_position is writable and may differ after the call, so a paging loop should not
  // assume it kept its value.
  com::Variant ReturnRecordsAs1DArrays(com::Ptr<IRecordPath> &path, int32_t &number_records,
                                       const com::Variant &starting_row_id, com::Variant &starting_row_position,
                                       com::Variant &row_id_array_out, bool &restrict_back_fill, bool &exclude_first,
                                       com::Variant &first_rec_pos_out) override {
    return forward<&ICdbBlockWrite::ReturnRecordsAs1DArrays>(path, number_records, starting_row_id,
                                                             starting_row_position, row_id_array_out,
                                                             restrict_back_fill, exclude_first, first_rec_pos_out);
  }
  // The parameters match UpdateBlock except that row_id_array is writable, which lets the IDs of
  // added rows come back to the caller.
  int32_t AddBlock(const com::Variant &block_identifier, const com::Ptr<IRecordPath> &table_path,
                   com::Variant &write_status_array, com::Variant &row_id_array, com::Variant &record_values_arr,
                   const com::Variant &changed_fields, const com::Variant &tag_definitions,
                   const com::Variant &starting_index, int32_t &last_index_out, std::string &error_field,
                   std::string &error_value, std::string &error_message, com::Ptr<IBlockStatus> &status) override {
    return forward<&ICdbBlockWrite::AddBlock>(block_identifier, table_path, write_status_array, row_id_array,
                                              record_values_arr, changed_fields, tag_definitions, starting_index,
                                              last_index_out, error_field, error_value, error_message, status);
  }
  // Adds row_id_after in third place and resequence in sixth, so the required count rises from
  // five to seven and still ends at record_values_arr. An argument list copied from AddBlock
  // therefore does not line up from the third position on.
  int32_t InsertBlock(const com::Variant &block_identifier, const com::Ptr<IRecordPath> &table_path,
                      const std::string &row_id_after, com::Variant &write_status_array, com::Variant &row_id_array,
                      bool resequence, com::Variant &record_values_arr, const com::Variant &changed_fields,
                      const com::Variant &tag_definitions, const com::Variant &starting_index, int32_t &last_index_out,
                      std::string &error_field, std::string &error_value, std::string &error_message,
                      com::Ptr<IBlockStatus> &status) override {
    return forward<&ICdbBlockWrite::InsertBlock>(block_identifier, table_path, row_id_after, write_status_array,
                                                 row_id_array, resequence, record_values_arr, changed_fields,
                                                 tag_definitions, starting_index, last_index_out, error_field,
                                                 error_value, error_message, status);
  }
  // Needs four arguments, since there are no record values, changed fields or tag definitions to
  // send. Errors have a single message string here, without the separate field and value strings
  // of the other block writes.
  int32_t DeleteBlock(const com::Variant &block_identifier, const com::Ptr<IRecordPath> &table_path,
                      com::Variant &delete_status_array, const com::Variant &row_id_array,
                      const com::Variant &starting_index, int32_t &last_index_out, std::string &error_message,
                      com::Ptr<IBlockStatus> &status) override {
    return forward<&ICdbBlockWrite::DeleteBlock>(block_identifier, table_path, delete_status_array, row_id_array,
                                                 starting_index, last_index_out, error_message, status);
  }
};

}  // namespace

// Both proxies are tied to their interfaces here. The status proxy matters as much as the writer:
// the status argument is itself an interface pointer, so progress calls can run in the opposite
// direction while a block call is still in progress.
QV_COM_PROXY(IBlockStatus, BlockStatusProxy)
QV_COM_PROXY(ICdbBlockWrite, CdbBlockWriteProxy)

bool detail::block_write_proxies() { return true; }

}  // namespace qv
