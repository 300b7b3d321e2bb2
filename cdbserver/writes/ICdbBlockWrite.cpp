#include "writes/ICdbBlockWrite.h"

#include "com/array.h"
#include "records/batch_reader.h"
#include "records/member_frame.h"
#include "sessions/cQorv6.h"

namespace cdbserver {

using com::Variant;

namespace {

// A block of rows each as RetrieveFieldValues gives it: (0 To m) of texts from element 1.
class RowsAs1DArrays final : public RowShape {
 public:
  com::Array EmptyBatch(int32_t) override { return com::Array(com::VarType::Variant, {{0, 0}}); }
  void AddRow(cQorv6 &server, int32_t &table, com::Array &batch, int32_t k) override {
    batch.redim_preserve({{0, k}});
    batch.set({k}, server.RetrieveFieldValues(table));
  }
};

}  // namespace

CdbBlockWriteMembers::CdbBlockWriteMembers(cQorv6 &server) : Facet(*server.unknown()), server_(server) {}

// No rows before the start row are ever added: the grid asks for a positive number of rows and
// relies only on FirstRecPosOut and the arrays it gets back.
Variant CdbBlockWriteMembers::ReturnRecordsAs1DArrays(com::Ptr<qv::IRecordPath> &path, int32_t &number_records,
                                                      const Variant &starting_row_id, Variant &starting_row_position,
                                                      Variant &row_id_array_out, bool &, bool &exclude_first,
                                                      Variant &first_rec_pos_out) {
  return MemberFrame(server_, [&] {
    RowsAs1DArrays shape;
    return ReadRowBatch(server_, path, number_records, {starting_row_id, starting_row_position, exclude_first},
                        row_id_array_out, first_rec_pos_out, shape);
  });
}

}  // namespace cdbserver
