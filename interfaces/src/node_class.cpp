#include "interfaces/node_class.h"

namespace qv {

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
             QV_COM_METHOD(INodeClass, Save, 0x60030003))

}  // namespace qv
