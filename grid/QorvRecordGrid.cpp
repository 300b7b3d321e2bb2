// QorvRecordGrid: the record grid control library's classes.
#include "com/library.h"
#include "control/Grid.h"
#include "interfaces/record_grid.h"
#include "matrix/RecordMatrix.h"

namespace qorvgrid {
namespace {

// Each entry ties a class identifier and its registered names to the function that creates the
// object.
const com::ClassInfo grid_class{{.clsid = com::Guid::of(qv::record_grid_clsid),
                                 .description = "Quorvane Record Grid",
                                 .progid = qv::record_grid_progid},
                                &com::create_object<Grid>};
const com::ClassInfo matrix_class{{.clsid = com::Guid::of(qv::record_matrix_clsid),
                                   .description = "Quorvane Record Matrix",
                                   .progid = qv::record_matrix_progid},
                                  &com::create_object<RecordMatrix>};

}  // namespace
}  // namespace qorvgrid

// The library gets pointers to both entries, not copies, which works because they have static
// storage. Both classes must be listed here to be offered.
QV_COM_LIBRARY(&qorvgrid::grid_class, &qorvgrid::matrix_class)
