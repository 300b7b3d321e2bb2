// Instances taken away again: a whole instantiated object, one instance of it, or the last few.
// Each instance goes with its child objects first, then the record or file it generated, then
// its rows in the instance tables; the object's own rows go with its last instance. Records are
// deleted at once; a file that several instances share is rewritten at the end of the action
// from the instances left, so that a cancel (which records an error) leaves it as it was.
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "ado/command.h"
#include "com/create.h"
#include "com/basic.h"
#include "com/error.h"
#include "instances/AOIObject.h"
#include "interfaces/record_path.h"
#include "model/AOObjectServer.h"
#include "server/generated_file_paths.h"
#include "server/operation_steps.h"
#include "templatelib/library_text.h"

namespace templatelib {
namespace {

// The instance's rows of one table, by InstanceID and InstanceNumber.
void delete_instance_rows_of(const ado::Connection &connection, const char *table, const std::string &id,
                             int32_t number) {
  ado::Command(connection, std::string("DELETE FROM ") + table + " WHERE InstanceID = ? AND InstanceNumber = ?")
      .Append(com::Variant(id))
      .Append(com::Variant(number))
      .Execute();
}

void delete_rows_where(const ado::Connection &connection, const char *table, const char *column,
                       const std::string &id) {
  ado::Command(connection, std::string("DELETE FROM ") + table + " WHERE " + column + " = ?")
      .Append(com::Variant(id))
      .Execute();
}

// The server action a deleting member runs in, ended on every way out; the member's own
// EndFeedBack follows when it is due.
class DeletionAction {
 public:
  DeletionAction(AOObjectServer &server, bool feedback) : server_(server) {
    server_.ClearLastError();
    server_.BeginServerAction();
    if (feedback) {
      int32_t action = qv::AOSA_Delete;
      server_.RaiseBeginFeedBack(action);
    }
  }
  ~DeletionAction() {
    try {
      server_.EndServerAction();
      if (end_feedback_) server_.RaiseEndFeedBack();
    } catch (const com::Error &) {
      // An error already on its way to the caller is the one it learns of.
    }
  }
  DeletionAction(const DeletionAction &) = delete;
  DeletionAction &operator=(const DeletionAction &) = delete;

  void end_feedback(bool raise) { end_feedback_ = raise; }

 private:
  AOObjectServer &server_;
  bool end_feedback_ = false;
};

// Whether the user lets the deletion go on past the text of that id.
template <class... A>
bool go_on(AOObjectServer &server, int32_t id, A &&...args) {
  return server.RaiseProvideFeedback(library_text(id, std::forward<A>(args)...));
}

void abort_deletion(AOObjectServer &server) { server.SetLastError(999, library_text(1011), ""); }

// Deletes the separate file of an instance and announces it, when the library wrote it and it
// lies inside the application (the installation too for a system file): its path comes from
// template texts and values, and the instance database keeps it, so neither may steer the
// deletion elsewhere. A file that stays is not announced.
void delete_separate_file(qv::IAppObjWrite &server, const std::string &Qvapp,
                          const com::Ptr<qv::I_AOIObjectData> &file) {
  if (file->get_OwnedByAO() != qv::AOFileOwnedByAO) return;
  com::Ptr<qv::IRecordPath> path = com::create<qv::IRecordPath>("QorvCDBObjects.cRecordPath");
  passing_over([&] { path->SetPathText(file->get_RecordPath()); });
  const std::string native = GeneratedFileNativePath(file->get_FilePath(), Qvapp, SystemFileRoot(path));
  if (native.empty()) return;
  std::error_code missing;
  std::filesystem::remove(native, missing);
  server.DeletedFile(path);
}

bool still_listed(const com::Ptr<qv::I_IObject> &object, const std::string &key) {
  return object->get_Instances()->get_Item(com::Variant(key)) != nullptr;
}

}  // namespace

void AOObjectServer::DeleteIObject(const std::string &Qvapp, const com::Ptr<qv::I_IObject> &InstantiatedObj,
                                   const std::string &InstanceID, const std::string &ObjectName,
                                   bool &ProvideFeedback) {
  DeletionAction action(*this, ProvideFeedback);
  // Also after a cancel, which has raised it once already.
  action.end_feedback(true);
  DeleteInstanceTree(Qvapp, InstantiatedObj, InstanceID, ObjectName);
}

void AOObjectServer::DeleteInstanceTree(const std::string &Qvapp, const com::Ptr<qv::I_IObject> &InstantiatedObj,
                                        const std::string &InstanceID, const std::string &ObjectName) {
  SuppressEOFMessages = true;
  const com::Ptr<qv::I_IObject> object = object_with_instances(*this, Qvapp, InstantiatedObj, InstanceID, ObjectName);
  if (!object) return;
  const int32_t last = object->get_Instances()->LastInstanceNumber();
  for (const com::Ptr<qv::I_Instance> &instance : copy_of(object->get_Instances())) {
    if (!go_on(*this, 1040, instance->get_InstanceBaseName(), instance->get_InstanceKey())) {
      abort_deletion(*this);
      RaiseEndFeedBack();
      return;
    }
    const com::Ptr<qv::I_IObjects> children =
        ReturnIChildren(Qvapp, object->get_InstanceID(), instance->get_InstanceNumber());
    for (int32_t c = 1; children && c <= children->get_Count(); ++c) {
      DeleteInstanceTree(Qvapp, children->get_Item(com::Variant(c)));
      if (LastErrorNumber > 0) return;
    }
    if (instance->get_InstanceNumber() == last && !go_on(*this, 1098, instance->get_InstanceBaseName())) {
      abort_deletion(*this);
      RaiseEndFeedBack();
      return;
    }
    DeleteInstanceRows(object, instance->get_InstanceKey(), 0);
  }
}

void AOObjectServer::DeleteInstanceRows(const com::Ptr<qv::I_IObject> &InstantiatedObj, const std::string &InstanceKey,
                                        int32_t InstanceNumber) {
  const com::Ptr<qv::I_Instances> list = InstantiatedObj->get_Instances();
  const com::Ptr<qv::I_Instance> instance = com::Trim(InstanceKey).empty()
                                                ? list->get_ItemByIndex(com::Variant(InstanceNumber))
                                                : list->get_Item(com::Variant(InstanceKey));
  if (!instance) return;
  ConnectCDBServer();
  const std::string Qvapp = InstantiatedObj->get_Qvapp();
  std::optional<ado::Connection> connection;
  passing_over([&] { connection = OpenInstanceDatabase(Qvapp); });
  if (!connection) return;
  const std::string id = InstantiatedObj->get_InstanceID();
  const std::string key = instance->get_InstanceKey();
  const int32_t number = instance->get_InstanceNumber();

  // Once a shared file's rewrite is queued, the first step that fails ends the deletion, quietly.
  bool rewrite_queued = false;
  auto step = [&rewrite_queued](const std::function<void()> &work) { return passing_over(work) || !rewrite_queued; };

  com::Ptr<qv::I_AOObject> AO;
  passing_over([&] { AO = InstantiatedObj->get_AppObject(); });
  const int32_t kind = AO ? AO->get_ObjectType() : -1;
  if (kind == qv::AOQorvRecord) {
    com::Ptr<qv::I_AOIObjectData> record;
    passing_over([&] { record = ReturnIObjectData(number, InstantiatedObj, "", "", 0); });
    if (record) {
      passing_over([&] { RecordPath->SetPathText(Qvapp + "/" + record->get_CFGObjTablePath()); });
      bool shared = true;
      passing_over([&] { shared = ReturnRecordOwners(Qvapp, record->get_Table(), record->get_CFGObjRowid()); });
      if (!shared) {
        // A server that fails here (or has died) keeps the record; the instance goes all the same.
        passing_over([&] {
          std::string row = record->get_CFGObjRowid();
          CDBServer->DeleteRecord(RecordPath, row);
        });
      }
    }
    passing_over([&] { delete_instance_rows_of(*connection, "RowIDs", id, number); });
  } else if (kind == qv::AOQorvFile) {
    com::Ptr<qv::I_AOIObjectData> file;
    passing_over([&] { file = ReturnIObjectData(number, InstantiatedObj, "", "", 0); });
    std::optional<double> creation;
    passing_over([&] {
      creation = com::CDbl(com::Variant(AO->get_Properties()->get_Item(com::Variant("FileObjectCreation"))->get_Value()));
    });
    if (file && creation == 1.0) {
      passing_over([&] { delete_separate_file(*CDBServer, Qvapp, file); });
    } else if (file && creation == 0.0) {
      passing_over([&] {
        QueueFileRewrite(Qvapp, InstantiatedObj->get_InstanceBaseName(), AO->get_ID(), file->get_FilePath(),
                         file->get_RecordPath());
      });
      rewrite_queued = true;
    }
    if (!step([&] { delete_instance_rows_of(*connection, "FileIDs", id, number); })) return;
  }
  if (!step([&] { delete_instance_rows_of(*connection, "TVariableValues", id, number); })) return;
  if (!step([&] { list->Remove(com::Variant(key)); })) return;
  if (list->get_Count() == 0) {
    if (!step([&] { delete_rows_where(*connection, "InstanceRelationships", "ChildInstanceID", id); })) return;
    if (!step([&] { delete_rows_where(*connection, "UserResponses", "InstanceID", id); })) return;
    if (!step([&] { delete_rows_where(*connection, "InstanceDefinitions", "InstanceID", id); })) return;
  }
  step([&] { delete_instance_rows_of(*connection, "InstanceDetails", id, number); });
}

void AOObjectServer::DeleteIObjectInstance(const std::string &Qvapp, const std::string &ObjectName,
                                           const std::string &InstanceID, int32_t InstanceNumber,
                                           bool &ProvideFeedback) {
  DeletionAction action(*this, ProvideFeedback);
  bool instances = true, variables = false, opc_items = false;
  const com::Ptr<qv::I_IObject> object =
      GetIObject(Qvapp, InstanceID, ObjectName, "", 0, instances, variables, opc_items);
  if (!object) return;
  // From here on a failing step is passed over, a child's failure ending only that child.
  com::Ptr<qv::I_Instance> instance;
  passing_over([&] {
    if (InstanceNumber > 0) {
      instance = object->get_Instances()->get_ItemByIndex(com::Variant(InstanceNumber));
      return;
    }
    const com::Variant levels = SplitQualifiedName(ObjectName);
    const int32_t last = levels.array().ubound(2);
    if (last >= 1) instance = object->get_Instances()->get_Item(levels.array().get({2, last}));
  });
  if (!instance) return;
  com::Ptr<AOIObject> above;
  passing_over([&] { above = BuildAOIObject(0, Qvapp, object->get_InstanceID()); });
  const GenerationTree tree(above);
  com::Ptr<qv::I_IObjects> children;
  passing_over([&] { children = ReturnIChildren(Qvapp, object->get_InstanceID(), instance->get_InstanceNumber()); });
  bool cancelled = false;
  passing_over([&] { cancelled = !go_on(*this, 1040, instance->get_InstanceBaseName(), instance->get_InstanceKey()); });
  if (cancelled) {
    abort_deletion(*this);
    action.end_feedback(true);
    return;
  }
  for (int32_t c = 1; children && c <= children->get_Count(); ++c) {
    passing_over([&] { DeleteInstanceTree(Qvapp, children->get_Item(com::Variant(c))); });
    if (LastErrorNumber > 0) return;
  }
  const std::string key = instance->get_InstanceKey();
  passing_over([&] { DeleteInstanceRows(object, key, 0); });
  // An instance the deletion could not take away is not announced as deleted.
  if (!still_listed(object, key)) {
    passing_over([&] { Announce(7, com::Variant(object), com::Variant(instance), com::Variant(tree.path())); });
  }
  action.end_feedback(ProvideFeedback);
}

void AOObjectServer::RemoveObjectInstances(const std::string &Qvapp, int32_t NumberInstances,
                                           const com::Ptr<qv::I_IObject> &InstantiatedObj,
                                           const std::string &InstanceID, const std::string &ObjectName,
                                           bool &ProvideFeedback) {
  DeletionAction action(*this, ProvideFeedback);
  const com::Ptr<qv::I_IObject> object = object_with_instances(*this, Qvapp, InstantiatedObj, InstanceID, ObjectName);
  if (!object) {
    action.end_feedback(true);
    return;
  }
  action.end_feedback(ProvideFeedback);
  const com::Ptr<qv::I_Instances> list = object->get_Instances();
  if (NumberInstances > list->get_Count()) {
    DeleteInstanceTree(Qvapp, object);
    return;
  }
  const GenerationTree tree(BuildAOIObject(0, Qvapp, object->get_InstanceID()));
  for (int32_t i = 1; i <= NumberInstances; ++i) {
    const com::Ptr<qv::I_Instance> instance = list->get_Item(com::Variant(list->get_Count()));
    if (!go_on(*this, 1040, instance->get_InstanceBaseName(), instance->get_InstanceKey())) {
      abort_deletion(*this);
      return;
    }
    const com::Ptr<qv::I_IObjects> children =
        ReturnIChildren(Qvapp, object->get_InstanceID(), instance->get_InstanceNumber());
    for (int32_t c = 1; children && c <= children->get_Count(); ++c) {
      passing_over([&] { DeleteInstanceTree(Qvapp, children->get_Item(com::Variant(c))); });
      if (LastErrorNumber > 0) {
        action.end_feedback(false);
        return;
      }
    }
    if (i == NumberInstances && !go_on(*this, 1098, instance->get_InstanceBaseName())) {
      abort_deletion(*this);
      return;
    }
    const std::string key = instance->get_InstanceKey();
    DeleteInstanceRows(object, key, 0);
    // The same last entry would come round again, announced each time as deleted.
    if (still_listed(object, key)) return;
    Announce(7, com::Variant(object), com::Variant(instance), com::Variant(tree.path()));
  }
}

}  // namespace templatelib
