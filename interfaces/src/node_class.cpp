/*
 * Assigns dispatch ids to the node class interfaces and their two collections. Methods carry
 * 0x6003 in the upper half of the id and properties 0x6803, while the lower half counts on across
 * both: in INodeClass, Load ends in 0, Keyword in 1, Properties in 2 and Save in 3.
 */
#include "interfaces/node_class.h"

namespace qv {

// Value is the default member through DISPID_VALUE, so naming the object alone reads or assigns
// it; get and let share the id because the kind of call tells them apart.
QV_COM_TABLE(INodeProperty,
             QV_COM_GET(INodeProperty, Name, 0x68030001),
             QV_COM_GET(INodeProperty, Value, com::DISPID_VALUE),
             QV_COM_LET(INodeProperty, Value, com::DISPID_VALUE))

QV_COM_TABLE(INodeProperties,
             QV_COM_GET(INodeProperties, Item, com::DISPID_VALUE),
             QV_COM_METHOD(INodeProperties, Add, 0x60030001),
             QV_COM_METHOD(INodeProperties, Remove, 0x60030002),
             QV_COM_GET(INodeProperties, Count, 0x68030003),
             QV_COM_GET(INodeProperties, NewEnum, com::DISPID_NEWENUM))

QV_COM_TABLE(INodeClass,
             QV_COM_METHOD(INodeClass, Load, 0x60030000),
             QV_COM_GET(INodeClass, Keyword, 0x68030001),
             QV_COM_GET(INodeClass, Properties, 0x68030002),
             QV_COM_METHOD(INodeClass, Save, 0x60030003),
             QV_COM_GET(INodeClass, Caption, 0x68030004),
             QV_COM_METHOD(INodeClass, ClosedIcon, 0x60030005),
             QV_COM_METHOD(INodeClass, OpenedIcon, 0x60030006))

QV_COM_TABLE(INodeClasses,
             QV_COM_METHOD(INodeClasses, Load, 0x60030000),
             QV_COM_METHOD(INodeClasses, Item, com::DISPID_VALUE),
             QV_COM_GET(INodeClasses, Count, 0x68030001))

}  // namespace qv
