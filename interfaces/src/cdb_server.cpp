/*
 * Assigns dispatch ids to the members of _cQorv6 and to the one cQorv6Events member,
 * ProvideFeedback.
 */
#include "interfaces/cdb_server.h"

namespace qv {

// Entries are not in numeric order: MergeRecords (0x60030004) stands before
// ReturnNeededSelectionFields (0x60030003), so take the next free id from the numbers, not from
// the last line.
QV_COM_TABLE(_cQorv6,
             QV_COM_METHOD(_cQorv6, RetrieveKeys, 0x60030000),
             QV_COM_GET(_cQorv6, Qorv, 0x68030001),
             QV_COM_LET(_cQorv6, Qorv, 0x68030001),
             QV_COM_GET(_cQorv6, SessionHandle, 0x68030002),
             QV_COM_METHOD(_cQorv6, MergeRecords, 0x60030004),
             QV_COM_METHOD(_cQorv6, ReturnNeededSelectionFields, 0x60030003),
             QV_COM_METHOD(_cQorv6, RenameTag, 0x60030005))

QV_COM_TABLE(cQorv6Events, QV_COM_METHOD(cQorv6Events, ProvideFeedback, 1))

}  // namespace qv
