/*
 * Publishes the dispatch tables for template instances, their variables, their OPC items and the
 * objects that hold them. A property that can be written has two or more entries under a single
 * id, and COM tells reading from writing by the kind of call, not by the number. QV_COM_LET stands
 * for assigning a value and QV_COM_SET for assigning an object reference, as with AppObject and
 * OPCItems. The four collections share one shape: Add, Item, Count, Remove and NewEnum, with the
 * standard ids on Item and NewEnum, so that scripts can index the collection directly and walk it
 * with For Each.
 */
#include "interfaces/templatelib_instances.h"

namespace qv {

// Reader and writer of a property must keep the same id: Value is 0x68030007 in both entries, and
// splitting them would leave clients able to read one member and write another. Property ids fall
// in table order, here from 0x68030007 to 0x68030004, while method ids rise. Gaps are part of the
// contract and must not be closed: I_AOTVarInstances goes from Remove at 0x60030004 to ReturnValue
// at 0x60030007. A property with only a QV_COM_GET entry, such as each one in I_AOIObjectData,
// offers no assignment through its table.
QV_COM_TABLE(I_AOTVarInstance,
             QV_COM_LET(I_AOTVarInstance, Value, 0x68030007),
             QV_COM_GET(I_AOTVarInstance, Value, 0x68030007),
             QV_COM_LET(I_AOTVarInstance, Name, 0x68030006),
             QV_COM_GET(I_AOTVarInstance, Name, 0x68030006),
             QV_COM_LET(I_AOTVarInstance, BaseID, 0x68030005),
             QV_COM_GET(I_AOTVarInstance, BaseID, 0x68030005),
             QV_COM_LET(I_AOTVarInstance, NewValue, 0x68030004),
             QV_COM_GET(I_AOTVarInstance, NewValue, 0x68030004))

QV_COM_TABLE(I_AOTVarInstances,
             QV_COM_METHOD(I_AOTVarInstances, Add, 0x60030003),
             QV_COM_GET(I_AOTVarInstances, Item, com::DISPID_VALUE),
             QV_COM_GET(I_AOTVarInstances, Count, 0x68030002),
             QV_COM_METHOD(I_AOTVarInstances, Remove, 0x60030004),
             QV_COM_GET(I_AOTVarInstances, NewEnum, com::DISPID_NEWENUM),
             QV_COM_METHOD(I_AOTVarInstances, ReturnValue, 0x60030007))

QV_COM_TABLE(I_AOIObjectData,
             QV_COM_GET(I_AOIObjectData, InstanceID, 0x68030013),
             QV_COM_GET(I_AOIObjectData, InstanceNumber, 0x68030012),
             QV_COM_GET(I_AOIObjectData, AOObjectType, 0x68030011),
             QV_COM_GET(I_AOIObjectData, CFGObjTablePath, 0x68030010),
             QV_COM_GET(I_AOIObjectData, CFGObjRowid, 0x6803000F),
             QV_COM_GET(I_AOIObjectData, Qvapp, 0x6803000E),
             QV_COM_GET(I_AOIObjectData, FilePath, 0x6803000D),
             QV_COM_GET(I_AOIObjectData, RecordPath, 0x6803000C),
             QV_COM_GET(I_AOIObjectData, OwnedByAO, 0x6803000B),
             QV_COM_GET(I_AOIObjectData, Table, 0x6803000A))

QV_COM_TABLE(I_AOOPCItem,
             QV_COM_GET(I_AOOPCItem, ItemPropertyDescription, 0x6803000B),
             QV_COM_GET(I_AOOPCItem, ItemPropertyName, 0x6803000A),
             QV_COM_GET(I_AOOPCItem, ItemName, 0x68030009),
             QV_COM_GET(I_AOOPCItem, ItemType, 0x68030008),
             QV_COM_GET(I_AOOPCItem, MiscProperties, 0x68030007),
             QV_COM_GET(I_AOOPCItem, ItemDefinition, 0x68030006))

QV_COM_TABLE(I_AOOPCItems,
             QV_COM_METHOD(I_AOOPCItems, Add, 0x60030005, com::required(4)),
             QV_COM_GET(I_AOOPCItems, Item, com::DISPID_VALUE),
             QV_COM_GET(I_AOOPCItems, Count, 0x68030004),
             QV_COM_METHOD(I_AOOPCItems, Remove, 0x60030006),
             QV_COM_GET(I_AOOPCItems, NewEnum, com::DISPID_NEWENUM),
             QV_COM_GET(I_AOOPCItems, MiscProperties, 0x68030003))

QV_COM_TABLE(I_Instance,
             QV_COM_GET(I_Instance, InstanceNumber, 0x6803000F),
             QV_COM_LET(I_Instance, InstanceNumber, 0x6803000F),
             QV_COM_GET(I_Instance, InstanceBaseName, 0x6803000E),
             QV_COM_LET(I_Instance, InstanceBaseName, 0x6803000E),
             QV_COM_GET(I_Instance, InstanceDescription, 0x6803000D),
             QV_COM_LET(I_Instance, InstanceDescription, 0x6803000D),
             QV_COM_GET(I_Instance, InstanceKey, 0x6803000C),
             QV_COM_LET(I_Instance, InstanceKey, 0x6803000C),
             QV_COM_GET(I_Instance, InstanceDisabled, 0x6803000B),
             QV_COM_LET(I_Instance, InstanceDisabled, 0x6803000B),
             QV_COM_METHOD(I_Instance, DisplayName, 0x60030010, com::required(0)),
             QV_COM_GET(I_Instance, TemplateVariableInstances, 0x6803000A),
             QV_COM_SET(I_Instance, TemplateVariableInstances, 0x6803000A),
             QV_COM_GET(I_Instance, NewInstanceDescription, 0x68030009),
             QV_COM_LET(I_Instance, NewInstanceDescription, 0x68030009),
             QV_COM_GET(I_Instance, OPCItems, 0x68030008),
             QV_COM_SET(I_Instance, OPCItems, 0x68030008))

QV_COM_TABLE(I_Instances,
             QV_COM_METHOD(I_Instances, Add, 0x60030005),
             QV_COM_GET(I_Instances, Item, com::DISPID_VALUE),
             QV_COM_GET(I_Instances, Count, 0x68030004),
             QV_COM_METHOD(I_Instances, Remove, 0x60030006),
             QV_COM_GET(I_Instances, NewEnum, com::DISPID_NEWENUM),
             QV_COM_METHOD(I_Instances, LastInstanceNumber, 0x6003000A),
             QV_COM_GET(I_Instances, ItemByIndex, 0x68030003))

QV_COM_TABLE(I_IObject,
             QV_COM_GET(I_IObject, InstanceID, 0x68030015),
             QV_COM_LET(I_IObject, InstanceID, 0x68030015),
             QV_COM_GET(I_IObject, ParentInstanceID, 0x68030014),
             QV_COM_LET(I_IObject, ParentInstanceID, 0x68030014),
             QV_COM_GET(I_IObject, AppObject, 0x68030013),
             QV_COM_SET(I_IObject, AppObject, 0x68030013),
             QV_COM_GET(I_IObject, Qvapp, 0x68030012),
             QV_COM_LET(I_IObject, Qvapp, 0x68030012),
             QV_COM_GET(I_IObject, ParentInstanceNumber, 0x68030011),
             QV_COM_LET(I_IObject, ParentInstanceNumber, 0x68030011),
             QV_COM_GET(I_IObject, InstanceBaseName, 0x68030010),
             QV_COM_LET(I_IObject, InstanceBaseName, 0x68030010),
             QV_COM_GET(I_IObject, Instances, 0x6803000F),
             QV_COM_GET(I_IObject, InstanceDataAvailable, 0x6803000E),
             QV_COM_LET(I_IObject, InstanceDataAvailable, 0x6803000E),
             QV_COM_METHOD(I_IObject, ReturnInstantiatedNodeClass, 0x60030018, com::required(0)),
             QV_COM_GET(I_IObject, GroupDescription, 0x6803000D),
             QV_COM_LET(I_IObject, GroupDescription, 0x6803000D),
             QV_COM_GET(I_IObject, InstanceTVarDataAvailable, 0x6803000C),
             QV_COM_LET(I_IObject, InstanceTVarDataAvailable, 0x6803000C),
             QV_COM_GET(I_IObject, OPCItemDataAvailable, 0x6803000B),
             QV_COM_LET(I_IObject, OPCItemDataAvailable, 0x6803000B))

QV_COM_TABLE(I_IObjects,
             QV_COM_METHOD(I_IObjects, Add, 0x60030003),
             QV_COM_GET(I_IObjects, Item, com::DISPID_VALUE),
             QV_COM_GET(I_IObjects, Count, 0x68030002),
             QV_COM_METHOD(I_IObjects, Remove, 0x60030004),
             QV_COM_GET(I_IObjects, NewEnum, com::DISPID_NEWENUM))

}  // namespace qv
