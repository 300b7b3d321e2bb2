/*
 * Assigns dispatch ids to IRecordPath, the path object that the form, grid and tree interfaces
 * take as an argument.
 */
#include "interfaces/record_path.h"

namespace qv {

// The lower half of the ids is a hexadecimal count from 0, so PathText at 9 is followed by
// LevelRowID at A, and SetFileName at 14 is the twenty-first number. There are 24 entries because
// Domain, Application and Task each use one number for get and let. The optional arguments start
// after the second in AddSelection and after the first in LevelText.
QV_COM_TABLE(IRecordPath,
             QV_COM_GET(IRecordPath, Domain, 0x68030000),
             QV_COM_LET(IRecordPath, Domain, 0x68030000),
             QV_COM_GET(IRecordPath, Application, 0x68030001),
             QV_COM_LET(IRecordPath, Application, 0x68030001),
             QV_COM_METHOD(IRecordPath, SetPathText, 0x60030002),
             QV_COM_LET(IRecordPath, Task, 0x68030003),
             QV_COM_GET(IRecordPath, Task, 0x68030003),
             QV_COM_METHOD(IRecordPath, LevelInfo, 0x60030004),
             QV_COM_METHOD(IRecordPath, Level, 0x60030005),
             QV_COM_METHOD(IRecordPath, LevelCount, 0x60030006),
             QV_COM_METHOD(IRecordPath, AddSelection, 0x60030007, com::required(2)),
             QV_COM_METHOD(IRecordPath, AddLevel, 0x60030008),
             QV_COM_METHOD(IRecordPath, PathText, 0x60030009),
             QV_COM_METHOD(IRecordPath, LevelRowID, 0x6003000A),
             QV_COM_METHOD(IRecordPath, ClearLevels, 0x6003000B),
             QV_COM_METHOD(IRecordPath, SetRowID, 0x6003000C),
             QV_COM_METHOD(IRecordPath, Part, 0x6003000D),
             QV_COM_METHOD(IRecordPath, PathKind, 0x6003000E),
             QV_COM_METHOD(IRecordPath, FileName, 0x6003000F),
             QV_COM_METHOD(IRecordPath, SetFilter, 0x60030010),
             QV_COM_METHOD(IRecordPath, LevelFilter, 0x60030011),
             QV_COM_METHOD(IRecordPath, RemoveLastLevel, 0x60030012),
             QV_COM_METHOD(IRecordPath, LevelText, 0x60030013, com::required(1)),
             QV_COM_METHOD(IRecordPath, SetFileName, 0x60030014))

}  // namespace qv
