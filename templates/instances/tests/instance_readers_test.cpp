// Instantiated objects read back from the instance tables of the fixture's tree: as the classes
// clients get (an object with its instances, the children of an instance, the record or file an
// instance generated), and as the chain of generation objects above an object.
#include "com/late_binding.h"
#include "instance_tree_fixture.h"
#include "instances/AOIObjectData.h"
#include "instances/IObject.h"
#include "interfaces/qorv7defns.h"

namespace instancetest {
namespace {

class InstanceReaders : public InstanceTreeTest {
 protected:
  com::Ptr<qv::I_IObject> object(const std::string &id, const std::string &name = "", const std::string &parent = "",
                                 int32_t number = 0, bool instances = true, bool variables = false,
                                 bool items = false) {
    return server_->GetIObject(app_, id, name, parent, number, instances, variables, items);
  }
  // The instances of the object, each "number:key:base name".
  static Rows instances_of(const com::Ptr<qv::I_IObject> &found) {
    Rows list;
    const com::Ptr<qv::I_Instances> instances = found->get_Instances();
    for (int32_t i = 1; i <= instances->get_Count(); ++i) {
      const com::Ptr<qv::I_Instance> instance = instances->get_Item(com::Variant(i));
      list.push_back(std::to_string(instance->get_InstanceNumber()) + ":" + instance->get_InstanceKey() + ":" +
                     instance->get_InstanceBaseName());
    }
    return list;
  }
  static std::string flags_of(const com::Ptr<qv::I_IObject> &found) {
    return std::string(found->get_InstanceDataAvailable() ? "T" : "F") +
           (found->get_InstanceTVarDataAvailable() ? "T" : "F") + (found->get_OPCItemDataAvailable() ? "T" : "F");
  }
  // Each listed object as "ID member: its instances".
  static Rows listed(const com::Ptr<qv::I_IObjects> &objects) {
    Rows lines;
    for (int32_t i = 1; i <= objects->get_Count(); ++i) {
      const com::Ptr<qv::I_IObject> found = objects->get_Item(com::Variant(i));
      std::string line = found->get_InstanceID() + " " + found->get_AppObject()->get_Member() + ":";
      for (const std::string &instance : instances_of(found)) line += " " + instance;
      lines.push_back(line);
    }
    return lines;
  }
};

TEST_F(InstanceReaders, AnObjectComesWithItsTemplateAndTheInstancesAskedFor) {
  // Each instance carries the object's base name, whatever its own row says.
  sql("UPDATE InstanceDetails SET BaseObjectName = 'Renamed' WHERE InstanceID = '{PUMP}'");
  com::Ptr<qv::I_IObject> pump = object("{PUMP}", "", "{PARENT}", 3);
  ASSERT_TRUE(pump);
  EXPECT_EQ(pump->get_AppObject()->get_ID(), pump_->get_ID());
  EXPECT_EQ(pump->get_InstanceBaseName(), "Pump");
  EXPECT_EQ(pump->get_ParentInstanceID(), "{PARENT}");
  EXPECT_EQ(pump->get_ParentInstanceNumber(), 3);
  EXPECT_EQ(flags_of(pump), "TFF");
  EXPECT_EQ(instances_of(pump), (Rows{"1:K1:Pump", "2:K2:Pump"}));
  EXPECT_FALSE(pump->get_Instances()->get_ItemByIndex(com::Variant(2))->get_TemplateVariableInstances());

  // Without instance data there are no instances and no data flags, whatever else is asked.
  pump = object("{PUMP}", "", "", 4, false, true, true);
  EXPECT_EQ(flags_of(pump), "FFF");
  EXPECT_EQ(pump->get_Instances()->get_Count(), 0);
  EXPECT_EQ(pump->get_ParentInstanceID(), "?");
  EXPECT_EQ(pump->get_ParentInstanceNumber(), 4);

  // The stored values of each instance, on request.
  pump = object("{PUMP}", "", "", 0, true, true);
  EXPECT_EQ(flags_of(pump), "TTF");
  EXPECT_EQ(
      pump->get_Instances()->get_ItemByIndex(com::Variant(2))->get_TemplateVariableInstances()->ReturnValue("{Size}"),
      "20");

  // The member the object was instantiated as.
  EXPECT_EQ(object("{GAUGE-IN}")->get_AppObject()->get_Member(), "Inlet");
}

TEST_F(InstanceReaders, AnObjectIsFoundByItsIDOrElseItsNameAndOtherwiseNotAtAll) {
  EXPECT_EQ(object("", "Pump(2).Valve")->get_InstanceID(), "{VALVE2}");
  EXPECT_EQ(object("{PUMP}", "Pump(2).Valve")->get_InstanceID(), "{PUMP}");
  EXPECT_FALSE(object("  ", " "));
  EXPECT_FALSE(object("{NONE}"));
  EXPECT_FALSE(object("", "Pump.K9.Valve"));
  // An object whose template is gone.
  sql("DELETE FROM ClassDefinitions WHERE ObjectName = 'Valve'");
  EXPECT_FALSE(object("{VALVE2}"));
}

TEST_F(InstanceReaders, ChildrenAreListedByBaseNameThenMemberWithTheirInstancesOnly) {
  sql("UPDATE InstanceDefinitions SET GroupDescription = 'Gauges' WHERE InstanceID = "
      "'{GAUGE-IN}'");
  // A relationship whose object has no definition row is no child.
  sql("INSERT INTO InstanceRelationships VALUES ('{PUMP}', 2, '{GONE}')");
  const com::Ptr<qv::I_IObjects> children = server_->ReturnIChildren(app_, "{PUMP}", 2);
  EXPECT_EQ(listed(children),
            (Rows{"{GAUGE-IN} Inlet: 1:1:Gauge", "{GAUGE-OUT} Outlet: 1:1:Gauge", "{VALVE2} : 5:V5:Valve"}));
  const com::Ptr<qv::I_IObject> gauge = children->get_Item(com::Variant("{GAUGE-IN}"));
  EXPECT_EQ(gauge->get_ParentInstanceID(), "{PUMP}");
  EXPECT_EQ(gauge->get_ParentInstanceNumber(), 2);
  EXPECT_EQ(gauge->get_GroupDescription(), "");
  EXPECT_FALSE(gauge->get_Instances()->get_ItemByIndex(com::Variant(1))->get_TemplateVariableInstances());

  EXPECT_EQ(listed(server_->ReturnInstantiatedRootObjects(app_)),
            (Rows{"{PUMP} : 1:K1:Pump 2:K2:Pump", "{REPORT} : 1:1:Report"}));
  sql("DELETE FROM InstanceRelationships");
  EXPECT_EQ(server_->ReturnInstantiatedRootObjects(app_)->get_Count(), 0);
}

TEST_F(InstanceReaders, AnInstancesRecordOrFileIsReadOnlyFromAnOpenDatabase) {
  const com::Ptr<qv::I_AOIObjectData> record = server_->ReturnIObjectData(2, object("{PUMP}"), "", "", 0);
  ASSERT_TRUE(record);
  EXPECT_EQ(record->get_CFGObjRowid(), "R2");
  EXPECT_EQ(record->get_CFGObjTablePath(), "ALARM/SHARED/ALMGRP");
  EXPECT_EQ(record->get_Table(), "ALMGRP");
  EXPECT_EQ(record->get_AOObjectType(), qv::AOQorvRecord);

  // Any kind but a record template is looked for among the files.
  for (int32_t kind : {qv::AOQorvFile, qv::AOApplicationObject, qv::AOGroup}) {
    const com::Ptr<qv::I_AOIObjectData> file = server_->ReturnIObjectData(1, nullptr, app_, "{REPORT}", kind);
    ASSERT_TRUE(file) << kind;
    EXPECT_EQ(file->get_FilePath() + "|" + file->get_RecordPath(), "REPORT.TXT|FILES/REPORT.TXT") << kind;
    EXPECT_EQ(file->get_OwnedByAO(), qv::AOFileOwnedByOther) << kind;
    EXPECT_EQ(file->get_AOObjectType(), kind);
  }
  EXPECT_FALSE(server_->ReturnIObjectData(2, nullptr, app_, "{REPORT}", qv::AOQorvFile));
  EXPECT_FALSE(server_->ReturnIObjectData(1, nullptr, app_, "{PUMP}", qv::AOQorvFile));

  // A server object that has not opened the application's database reads nothing there.
  const com::Ptr<templatelib::AOObjectServer> other = com::make<templatelib::AOObjectServer>();
  EXPECT_FALSE(other->ReturnIObjectData(1, nullptr, app_, "{REPORT}", qv::AOQorvFile));
}

TEST_F(InstanceReaders, TheChainAboveAnObjectIsRebuiltWithWhatTheDatabaseHolds) {
  // A top-level object: the root, with the object's remembered answers.
  const com::Ptr<templatelib::AOIObject> top = root_of(server_->BuildAOIObject(2, app_, "{PUMP}"));
  ASSERT_TRUE(top);
  EXPECT_EQ(top->get_InstanceID(), "AObjectInstancesRoot");
  EXPECT_EQ(top->get_Instance(), 1);
  EXPECT_EQ(top->get_ContainerID(), "TemplateLibConfigObjRoot");
  EXPECT_EQ(top->get_AppObject()->get_ID(), "TemplateLibConfigObjRoot");
  EXPECT_EQ(top->FindFileResponse(com::Variant("{Size}"), qv::AOUserResponseFile), "/data/size.txt");
  EXPECT_EQ(root_of(server_->BuildAOIObject(2, app_, "{REPORT}"))->get_ContainerID(), "TemplateLibFileObjRoot");

  // Below Pump 2: Pump's node at instance 2 with its record registered and its values set.
  const com::Ptr<templatelib::AOIObject> pump = server_->BuildAOIObject(2, app_, "{VALVE2}");
  root_of(pump);
  ASSERT_TRUE(pump);
  EXPECT_EQ(pump->get_InstanceID(), "{PUMP}");
  EXPECT_EQ(pump->get_Instance(), 2);
  EXPECT_EQ(pump->get_AppObject()->get_ID(), pump_->get_ID());
  EXPECT_TRUE(pump->TableExists("ALARM/SHARED/ALMGRP"));
  EXPECT_EQ(com::CStr(pump->get_TableRowIDs().array().get({1})), "R2");
  EXPECT_EQ(pump->GetVarValue(nullptr, "Size"), "20");
  EXPECT_EQ(pump->get_GenerateHandle(), server_->GeneratedValues);
  const com::Ptr<templatelib::AOIObject> root = pump->get_Parent();
  ASSERT_TRUE(root);
  EXPECT_EQ(root->get_InstanceID(), "AObjectInstancesRoot");
  EXPECT_FALSE(root->get_Parent());
}

TEST_F(InstanceReaders, ClientsReachTheReadersLateBound) {
  com::Variant server = com::CreateObject("TemplateLib.AOObjectServer");
  EXPECT_EQ(com::CStr(com::call(server, "InstanceIDFromQualifiedObjectName", app_, "Pump.K2.Valve")), "{VALVE2}");
  EXPECT_EQ(com::CStr(com::call(server, "QualifiedObjectNameFromInstanceID", app_, "{VALVE2}")), "Pump.K2.Valve");
  bool yes = true, no = false;
  const com::Variant pump = com::call(server, "GetIObject", app_, "", "Pump", "", 0, yes, no, no);
  EXPECT_EQ(com::CLng(com::get(com::get(pump, "Instances"), "Count")), 2);
  // The arguments after the first may be left out.
  EXPECT_EQ(com::CStr(com::get(com::call(server, "GetIObject", app_, "{VALVE2}"), "InstanceBaseName")), "Valve");
  EXPECT_EQ(com::CStr(com::get(com::call(server, "ReturnIObjectData", 2, pump), "CFGObjRowid")), "R2");
  // IAOServer forwards to them.
  const com::Ptr<qv::IAOServer> client = com::query<qv::IAOServer>(server.object());
  ASSERT_TRUE(client);
  EXPECT_EQ(client->InstanceIDFromQualifiedObjectName(app_, "Pump(1).Valve"), "{VALVE1}");
}

}  // namespace
}  // namespace instancetest
