// Instantiated objects read back from the instance tables: as the client classes (an object with
// its instances, an instance's children, the top-level objects, the record or file an instance
// generated), and as the chain of generation objects above an object, which the operations that
// regenerate or remove instances work on. Nothing here writes; a failing read answers less.
#include <optional>
#include <string>

#include "ado/recordset.h"
#include "com/array.h"
#include "com/basic.h"
#include "com/error.h"
#include "instances/AOIObject.h"
#include "instances/AOIObjectData.h"
#include "instances/AOOPCItems.h"
#include "instances/IObject.h"
#include "instances/IObjects.h"
#include "model/AOObjectServer.h"
#include "root_folder.h"
#include "server/operation_steps.h"
#include "templatelib/ao_constants.h"

namespace templatelib {
namespace {

bool blank(const std::string &text) { return com::Trim(text).empty(); }

}  // namespace

// Answers null when the database cannot be opened, the definition row or the template is missing,
// or a read fails on the way; an object with only some of its instances is never returned. The
// three Include flags are only read, though they are passed by reference.
com::Ptr<qv::I_IObject> AOObjectServer::GetIObject(const std::string &Qvapp, const std::string &InstanceID,
                                                   const std::string &ObjectName, const std::string &ParentID,
                                                   int32_t ParentNumber, bool &IncludeInstanceData,
                                                   bool &IncludeTVarData, bool &IncludeOPCItemData) {
  std::optional<ado::Connection> connection = OpenInstanceDatabase(Qvapp);
  if (!connection) return nullptr;
  std::string id = InstanceID;
  // The name is used only when no identifier is given, so InstanceID wins when both are there.
  // This stands before the try, so an error in resolving the name reaches the caller instead of
  // becoming null.
  if (!blank(ObjectName) && blank(id)) id = InstanceIDFromQualifiedObjectName(Qvapp, ObjectName);
  try {
    ado::Recordset definition;
    definition.Open("SELECT * FROM InstanceDefinitions WHERE InstanceID = ?", *connection, ado::adOpenForwardOnly,
                    ado::adLockReadOnly, {com::Variant(id)});
    if (definition.IsEOF()) return nullptr;
    ado::FieldList fields = definition.Fields();
    std::string no_name;
    const com::Ptr<qv::I_AOObject> AO = GetAOObject(Qvapp, Strings->ToText(fields.Item("BaseObjectID").Value()), no_name);
    // An object whose template is gone is no object a client can work with.
    if (!AO) return nullptr;
    // The member is kept in the definition row of the instantiated object, so it has to be put on
    // the template after that is read.
    AO->put_Member(Strings->ToText(fields.Item("BaseObjectMember").Value()));
    com::Ptr<IObject> object = com::make<IObject>();
    object->putref_AppObject(AO);
    object->put_Qvapp(Qvapp);
    object->put_InstanceBaseName(Strings->ToText(fields.Item("BaseObjectName").Value()));
    object->put_InstanceID(id);
    // The question mark stands for a parent the caller did not name, as when BuildAOIObject reads
    // an ancestor; ReturnIChildren passes the real one.
    object->put_ParentInstanceID(blank(ParentID) ? "?" : ParentID);
    object->put_ParentInstanceNumber(ParentNumber);
    object->put_GroupDescription(Strings->ToText(fields.Item("GroupDescription").Value()));
    definition.Close();
    // Without instance data the other two kinds are marked unavailable as well, whatever was asked
    // for, since both hang on the instances. The marks let a client tell a collection that was not
    // read from one that is empty.
    if (!IncludeInstanceData) {
      object->put_InstanceDataAvailable(false);
      object->put_InstanceTVarDataAvailable(false);
      object->put_OPCItemDataAvailable(false);
      return object;
    }
    object->put_InstanceTVarDataAvailable(IncludeTVarData);
    object->put_OPCItemDataAvailable(IncludeOPCItemData);
    object->put_InstanceDataAvailable(true);
    ado::Recordset details;
    details.Open("SELECT * FROM InstanceDetails WHERE InstanceID = ?", *connection, ado::adOpenForwardOnly,
                 ado::adLockReadOnly, {com::Variant(id)});
    for (; !details.IsEOF(); details.MoveNext()) {
      ado::FieldList row = details.Fields();
      const com::Ptr<qv::I_Instance> instance = object->get_Instances()->Add(
          Strings->ToText(row.Item("InstanceKey").Value()), com::CLng(row.Item("InstanceNumber").Value()),
          object->get_InstanceBaseName(), Strings->ToText(row.Item("InstanceDescription").Value()),
          com::CLng(row.Item("InstanceDisabled").Value()));
      if (IncludeTVarData) {
        instance->putref_TemplateVariableInstances(ReturnTVariableValues(Qvapp, id, instance->get_InstanceNumber()));
      }
      if (IncludeOPCItemData) {
        // Only records have their OPC items looked up; objects of other kinds get an empty
        // collection, not a null one.
        const bool record = AO && AO->get_ObjectType() == qv::AOQorvRecord;
        instance->putref_OPCItems(record ? ReturnOPCItems(object, instance->get_InstanceNumber())
                                         : com::Ptr<qv::I_AOOPCItems>(com::make<AOOPCItems>()));
      }
    }
    details.Close();
    return object;
  } catch (const com::Error &) {
    return nullptr;
  }
}

// Null means that the database could not be opened. An instance without children gives an empty
// collection, and a read that breaks off gives the children found before it.
com::Ptr<qv::I_IObjects> AOObjectServer::ReturnIChildren(const std::string &Qvapp, const std::string &ID,
                                                         int32_t InstanceNumber) {
  std::optional<ado::Connection> connection;
  passing_over([&] { connection = OpenInstanceDatabase(Qvapp); });
  if (!connection) return nullptr;
  com::Ptr<IObjects> children = com::make<IObjects>();
  try {
    ado::Recordset rows;
    // The join supplies the names to sort by and also leaves out relationships whose child has no
    // definition row.
    rows.Open("SELECT InstanceRelationships.ParentInstanceID, InstanceRelationships.ParentInstanceNumber, "
              "InstanceRelationships.ChildInstanceID FROM InstanceRelationships INNER JOIN InstanceDefinitions "
              "ON InstanceRelationships.ChildInstanceID = InstanceDefinitions.InstanceID "
              "WHERE InstanceRelationships.ParentInstanceID = ? AND InstanceRelationships.ParentInstanceNumber = ? "
              "ORDER BY InstanceDefinitions.BaseObjectName, InstanceDefinitions.BaseObjectMember",
              *connection, ado::adOpenForwardOnly, ado::adLockReadOnly, {com::Variant(ID), com::Variant(InstanceNumber)});
    for (; !rows.IsEOF(); rows.MoveNext()) {
      // Children come with their instances but without variable values or OPC items, which keeps
      // listing a level from reading those for each instance. They are variables because
      // GetIObject takes its flags by reference.
      bool instances = true, variables = false, opc_items = false;
      children->AddIObject(GetIObject(Qvapp, Strings->ToText(rows.Fields().Item(2).Value()), "", ID, InstanceNumber,
                                      instances, variables, opc_items));
    }
    rows.Close();
  } catch (const com::Error &) {
    // The children read so far.
  }
  return children;
}

com::Ptr<qv::I_IObjects> AOObjectServer::ReturnInstantiatedRootObjects(const std::string &Qvapp) {
  // Top-level objects are stored as children of instance 1 of the instances_root marker, the same
  // marker at which ReturnInstanceAncestors stops climbing.
  return ReturnIChildren(Qvapp, std::string(instances_root), 1);
}

// Can be asked in two ways: with an object, whose own Qvapp, InstanceID and type then replace the
// arguments, as BuildAOIObject does, or with a null object and the three values, as
// RefreshInstanceRecord does. Null stands alike for a database not open, no row and a failed read.
com::Ptr<qv::I_AOIObjectData> AOObjectServer::ReturnIObjectData(int32_t InstanceNumber,
                                                                const com::Ptr<qv::I_IObject> &AOIObj,
                                                                const std::string &Qvapp, const std::string &InstanceID,
                                                                int32_t ObjectType) {
  std::string qvapp = Qvapp, id = InstanceID;
  int32_t kind = ObjectType;
  try {
    if (AOIObj) {
      qvapp = AOIObj->get_Qvapp();
      id = AOIObj->get_InstanceID();
      kind = AOIObj->get_AppObject()->get_ObjectType();
    }
    // Only a database this server object has opened already.
    std::optional<ado::Connection> connection = Connections.find(qvapp);
    if (!connection) return nullptr;
    const bool record = kind == qv::AOQorvRecord;
    ado::Recordset row;
    // Every type other than a record is looked up in FileIDs, so the branch that fills the data
    // below must test the same flag: the two tables have different columns.
    row.Open(record ? "SELECT * FROM RowIDs WHERE InstanceID = ? AND InstanceNumber = ?"
                    : "SELECT * FROM FileIDs WHERE InstanceID = ? AND InstanceNumber = ?",
             *connection, ado::adOpenForwardOnly, ado::adLockReadOnly, {com::Variant(id), com::Variant(InstanceNumber)});
    if (row.IsEOF()) return nullptr;
    ado::FieldList fields = row.Fields();
    com::Ptr<AOIObjectData> data = com::make<AOIObjectData>();
    data->put_InstanceID(Strings->ToText(com::Variant(id)));
    data->put_InstanceNumber(InstanceNumber);
    data->put_Qvapp(qvapp);
    data->put_AOObjectType(kind);
    if (record) {
      data->put_CFGObjRowid(Strings->ToText(fields.Item("RowID").Value()));
      data->put_CFGObjTablePath(Strings->ToText(fields.Item("Path").Value()));
      data->put_Table(Strings->ToText(fields.Item("Table").Value()));
    } else {
      data->put_FilePath(Strings->ToText(fields.Item("FilePath").Value()));
      data->put_RecordPath(Strings->ToText(fields.Item("Path").Value()));
      data->put_OwnedByAO(com::CLng(com::Variant(Strings->ToText(fields.Item("OwnedByAO").Value()))));
    }
    row.Close();
    return data;
  } catch (const com::Error &) {
    return nullptr;
  }
}

// Climbs from an object to its top-level ancestor, adding one column per ancestor: row 1 holds the
// identifier, row 2 the instance number, and column 0 stays unused. For C under instance 3 of B,
// and B under instance 1 of A, a top-level object, column 1 is (B, 3) and column 2 is (A, 1).
// Errors are left to the caller.
com::Variant AOObjectServer::ReturnInstanceAncestors(const ado::Connection &Connection, const std::string &InstanceID,
                                                     com::Variant List) {
  // The first call brings no list and starts with column 0 alone, so an upper bound of 0 means no
  // ancestors.
  if (List.is_missing() || !List.is_array()) List = com::Variant(com::Array(com::VarType::Variant, {{0, 2}, {0, 0}}));
  ado::Recordset row;
  row.Open("SELECT InstanceRelationships.ChildInstanceID, InstanceRelationships.ParentInstanceID, "
           "InstanceRelationships.ParentInstanceNumber FROM InstanceRelationships INNER JOIN InstanceDefinitions "
           "ON InstanceRelationships.ParentInstanceID = InstanceDefinitions.InstanceID "
           "WHERE InstanceRelationships.ChildInstanceID = ?",
           Connection, ado::adOpenForwardOnly, ado::adLockReadOnly, {com::Variant(InstanceID)});
  // A parent without a definition row is dropped by the join and ends the climb here, with the
  // ancestors gathered so far.
  if (row.IsEOF()) return List;
  const std::string parent = Strings->ToText(row.Fields().Item(1).Value());
  const com::Variant number = row.Fields().Item(2).Value();
  // The parent and number are copied out before the close, and the close comes before the
  // recursion, so that a deep chain does not hold one open recordset per level.
  row.Close();
  if (parent == instances_root) return List;
  const int32_t n = List.array().ubound(2) + 1;
  // Basic's ReDim Preserve can grow only the last dimension, which is why ancestors are columns
  // and not rows. With an upper bound of 0 the first ancestor gets n = 1.
  List.array().redim_preserve({{0, 2}, {0, n}});
  List.array().set({1, n}, com::Variant(parent));
  List.array().set({2, n}, number);
  return ReturnInstanceAncestors(Connection, parent, List);
}

// Makes the node that stands above the top-level objects and from which BuildAOIObject hangs the
// ancestors. It is never null: a failure ends the filling and leaves what was set before it.
com::Ptr<AOIObject> AOObjectServer::ReturnInstanceRootAOIObject(const std::string &Qvapp, const std::string &InstanceID) {
  com::Ptr<AOIObject> root = com::make<AOIObject>();
  passing_over([&] {
    root->putref_Server(com::Ptr<AOObjectServer>(this));
    std::string description;
    const com::Ptr<qv::I_AOObject> root_template =
        Create(Qvapp, template_root, "", com::Variant(qv::AOQorvRecord), com::Variant(1), "", description, "", "", "",
               "", "", 0, com::Variant(1));
    root->putref_AppObject(root_template);
    // Nothing but the template of the object is needed, to find its root folder, so no instance
    // data is read.
    bool none = false, no_variables = false, no_items = false;
    const com::Ptr<qv::I_IObject> object = GetIObject(Qvapp, InstanceID, "", "", 0, none, no_variables, no_items);
    // The handle and Qvapp are set before the object is checked, so a root whose object cannot be
    // read still has them, along with its server and template.
    root->putref_GenerateHandle(GeneratedValues);
    root->put_Qvapp(Qvapp);
    // An object that cannot be read leaves the root as far as it is.
    if (!object) com::raise(com::err::object_not_set);
    // Where the object's template gives a root folder, both the container and the identifier of
    // the root's template come from it; otherwise they stay as they were made.
    if (const std::optional<RootFolder> folder = RootFolderOf(*object->get_AppObject())) {
      root->put_ContainerID(folder->ContainerID);
      root_template->put_ID(folder->TemplateID);
    }
    root->put_Instance(1);
    LoadUserResponses(root, InstanceID);
  });
  return root;
}

// Answers the lowest node of the chain, the direct parent of InstanceID, which is not itself in
// the chain; for a top-level object that is the root node. Null comes back only when the database
// cannot be opened. Each step is guarded, so a node may be incomplete.
com::Ptr<AOIObject> AOObjectServer::BuildAOIObject(int32_t, const std::string &Qvapp, const std::string &InstanceID) {
  std::optional<ado::Connection> connection;
  passing_over([&] { connection = OpenInstanceDatabase(Qvapp); });
  if (!connection) return nullptr;
  com::Ptr<AOIObject> current = ReturnInstanceRootAOIObject(Qvapp, InstanceID);
  com::Variant ancestors;
  passing_over([&] { ancestors = ReturnInstanceAncestors(*connection, InstanceID); });
  // If reading the ancestors failed, the variant holds no array; last is then 0, the loop does not
  // run and the root alone is answered.
  const int32_t last = ancestors.is_array() ? ancestors.array().ubound(2) : 0;
  // From the top-level ancestor down to the object's direct parent.
  for (int32_t j = last; j >= 1; --j) {
    const std::string id = com::CStr(ancestors.array().get({1, j}));
    com::Ptr<qv::I_IObject> object;
    com::Ptr<AOIObject> child;
    passing_over([&] {
      bool none = false, no_variables = false, no_items = false;
      object = GetIObject(Qvapp, id, "", "", 0, none, no_variables, no_items);
    });
    passing_over([&] {
      child = current->get_Children()->Add(object->get_AppObject(), current);
      child->put_InstanceID(id);
      child->put_Instance(com::CLng(ancestors.array().get({2, j})));
    });
    // An ancestor that could not be added is left out, and since current has not moved, the next
    // one down hangs from the node above the gap.
    if (!child) continue;
    passing_over([&] {
      const com::Ptr<qv::I_AOObject> AO = child->get_AppObject();
      // Leaves only this step, not the loop: an ancestor that is not a record has no table or row
      // to note but still gets the settings below.
      if (AO->get_ObjectType() != qv::AOQorvRecord) return;
      auto property = [&AO](const char *name) { return AO->get_Properties()->get_Item(com::Variant(name))->get_Value(); };
      child->AddTable(property("ParentTablePath"), property("TablePath"), property("RecordFieldValues"));
      // Finds the record this ancestor's instance already has, so that the node refers to that
      // row; without a RowIDs row the table is added but no row is named.
      const com::Ptr<qv::I_AOIObjectData> data = ReturnIObjectData(child->get_Instance(), object, "", "", 0);
      if (data) child->SetAOIRowIdentifier(data->get_CFGObjRowid(), property("TablePath"));
    });
    passing_over([&] {
      child->putref_GenerateHandle(GeneratedValues);
      child->put_Qvapp(Qvapp);
      child->putref_Server(com::Ptr<AOObjectServer>(this));
    });
    passing_over([&] {
      const com::Ptr<qv::I_AOObject> AO = object->get_AppObject();
      // A container gives its own template identifier; any other node takes over the one of the
      // node above, so this has to run while current is still the parent.
      child->put_ContainerID(AO->IsContainer() ? AO->get_ID() : current->get_ContainerID());
    });
    passing_over([&] {
      bool cancelled = false;
      // Comes last for a node, after its server, handle and container are set, and because the
      // chain is built downwards, the nodes above have been through this step already.
      SetInstanceVariables(child, child->get_AppObject()->VariablesAsList(), true, cancelled);
    });
    current = child;
  }
  return current;
}

}  // namespace templatelib
