/*
 * Assigns dispatch ids to the four properties of IQorvMenuControl and the two members of
 * IQorvMenuControlEvents.
 */
#include "interfaces/menu_control.h"

namespace qv {

// Each property has a GET and a LET entry under one id. Change both together, or reads and writes
// of that property would go to different ids.
QV_COM_TABLE(IQorvMenuControl,
             QV_COM_GET(IQorvMenuControl, NodeClassKey, 0x68030000),
             QV_COM_LET(IQorvMenuControl, NodeClassKey, 0x68030000),
             QV_COM_GET(IQorvMenuControl, RootSelector, 0x68030001),
             QV_COM_LET(IQorvMenuControl, RootSelector, 0x68030001),
             QV_COM_GET(IQorvMenuControl, ContextMenuKey, 0x68030002),
             QV_COM_LET(IQorvMenuControl, ContextMenuKey, 0x68030002),
             QV_COM_GET(IQorvMenuControl, MenuCache, 0x68030003),
             QV_COM_LET(IQorvMenuControl, MenuCache, 0x68030003))

QV_COM_TABLE(IQorvMenuControlEvents,
             QV_COM_METHOD(IQorvMenuControlEvents, ItemClick, 1),
             QV_COM_METHOD(IQorvMenuControlEvents, GetPropertyValues, 2))

}  // namespace qv
