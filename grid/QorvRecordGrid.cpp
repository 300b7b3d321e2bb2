// QorvRecordGrid: the record grid control library's classes.
#include "com/library.h"
#include "control/Grid.h"
#include "interfaces/record_grid.h"

namespace qorvgrid {
namespace {

const com::ClassInfo grid_class{{.clsid = com::Guid::of(qv::record_grid_clsid),
                                 .description = "Quorvane Record Grid",
                                 .progid = qv::record_grid_progid},
                                &com::create_object<Grid>};

}  // namespace
}  // namespace qorvgrid

QV_COM_LIBRARY(&qorvgrid::grid_class)
