/*
 * Assigns dispatch ids to a field, its collection, a record and a table of records. ITableData
 * uses QV_COM_SET where the others use QV_COM_LET, because RecordPath and Fields hold objects, and
 * automation separates assigning a reference from assigning a value.
 */
#include "interfaces/records.h"

namespace qv {

// The default member is Name, not Value: using a field without naming a member yields its name, so
// Value must be written out.
QV_COM_TABLE(IRecordField,
             QV_COM_GET(IRecordField, Name, com::DISPID_VALUE),
             QV_COM_GET(IRecordField, Value, 0x68030001),
             QV_COM_LET(IRecordField, Value, 0x68030001),
             QV_COM_GET(IRecordField, TagAttributes, 0x68030002))

QV_COM_TABLE(IRecordFields,
             QV_COM_METHOD(IRecordFields, Add, 0x60030000, com::required(2)),
             QV_COM_GET(IRecordFields, Item, com::DISPID_VALUE),
             QV_COM_GET(IRecordFields, Count, 0x68030001),
             QV_COM_GET(IRecordFields, NewEnum, com::DISPID_NEWENUM))

QV_COM_TABLE(IRecord,
             QV_COM_GET(IRecord, Fields, 0x68030000),
             QV_COM_GET(IRecord, RowID, 0x68030001),
             QV_COM_LET(IRecord, RowID, 0x68030001))

QV_COM_TABLE(ITableData,
             QV_COM_GET(ITableData, RecordPath, 0x68030000),
             QV_COM_SET(ITableData, RecordPath, 0x68030000),
             QV_COM_GET(ITableData, Fields, 0x68030001),
             QV_COM_SET(ITableData, Fields, 0x68030001),
             QV_COM_METHOD(ITableData, AddRecord, 0x60030002),
             QV_COM_GET(ITableData, Count, 0x68030003),
             QV_COM_GET(ITableData, Item, com::DISPID_VALUE),
             QV_COM_GET(ITableData, NewEnum, com::DISPID_NEWENUM))

}  // namespace qv
