#include "interfaces/record_grid.h"

namespace qv {

// Properties and methods are numbered in the interface's order, one number for a property's
// get and let.
QV_COM_TABLE(I_Grid,
             QV_COM_METHOD(I_Grid, SetGrid, 0x60030000, com::required(0)),
             QV_COM_GET(I_Grid, Qorv, 0x68030001),
             QV_COM_LET(I_Grid, Qorv, 0x68030001),
             QV_COM_GET(I_Grid, DirtyRowBackColor, 0x68030002),
             QV_COM_LET(I_Grid, DirtyRowBackColor, 0x68030002),
             QV_COM_GET(I_Grid, ErrorBackColor, 0x68030003),
             QV_COM_LET(I_Grid, ErrorBackColor, 0x68030003),
             QV_COM_GET(I_Grid, ErrorForeColor, 0x68030004),
             QV_COM_LET(I_Grid, ErrorForeColor, 0x68030004),
             QV_COM_GET(I_Grid, DirtyRowForeColor, 0x68030005),
             QV_COM_LET(I_Grid, DirtyRowForeColor, 0x68030005),
             QV_COM_METHOD(I_Grid, IsDirty, 0x60030006),
             QV_COM_METHOD(I_Grid, Save, 0x60030007),
             QV_COM_GET(I_Grid, ReadOnly, 0x68030008),
             QV_COM_LET(I_Grid, ReadOnly, 0x68030008),
             QV_COM_METHOD(I_Grid, SetFieldToReadOnly, 0x60030009, com::required(0)),
             QV_COM_METHOD(I_Grid, SetFieldToReadWrite, 0x6003000A, com::required(0)),
             QV_COM_GET(I_Grid, DisableToolbar, 0x6803000B),
             QV_COM_LET(I_Grid, DisableToolbar, 0x6803000B),
             QV_COM_METHOD(I_Grid, ClearSelected, 0x6003000C),
             QV_COM_METHOD(I_Grid, SetAutoFillField, 0x6003000D, com::required(0)))

// Numbered from 1 in the interface's order.
QV_COM_TABLE(I_RecordMatrix,
             QV_COM_METHOD(I_RecordMatrix, SetMatrix, 1),
             QV_COM_GET(I_RecordMatrix, Qorv, 2),
             QV_COM_LET(I_RecordMatrix, Qorv, 2),
             QV_COM_METHOD(I_RecordMatrix, GetMatrix, 3),
             QV_COM_METHOD(I_RecordMatrix, SetFieldToReadOnly, 4, com::required(0)),
             QV_COM_METHOD(I_RecordMatrix, SetFieldToReadWrite, 5, com::required(0)),
             QV_COM_GET(I_RecordMatrix, AutoFillValue, 6),
             QV_COM_LET(I_RecordMatrix, AutoFillValue, 6),
             QV_COM_METHOD(I_RecordMatrix, SetAutoFillField, 7, com::required(0)))

QV_COM_TABLE(GridEvents)

}  // namespace qv
