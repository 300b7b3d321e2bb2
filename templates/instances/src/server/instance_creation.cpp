// Creating an instantiated object from a template: the root above it, the number of its
// instances and the numbers they take.
#include <optional>
#include <string>

#include "ado/recordset.h"
#include "com/basic.h"
#include "com/error.h"
#include "com/prompt.h"
#include "instance_numbers.h"
#include "instances/AOIObject.h"
#include "model/AOObjectServer.h"
#include "templatelib/ao_constants.h"
#include "templatelib/library_text.h"

namespace templatelib {
namespace {

// The instance rows of one template and base name, which number their instances apart from
// every other object's.
constexpr const char *instances_of_object =
    "FROM InstanceDetails INNER JOIN InstanceDefinitions ON InstanceDetails.InstanceID = InstanceDefinitions.InstanceID "
    "WHERE InstanceDefinitions.BaseObjectID = ? AND InstanceDetails.BaseObjectName = ?";

}  // namespace

com::Ptr<AOIObject> AOObjectServer::CreateRootAOIObject(const com::Ptr<qv::I_AOObject> &AO, const std::string &Qvapp,
                                                        const std::string &Qorv) {
  com::Ptr<AOIObject> root = com::make<AOIObject>();
  root->putref_Server(com::Ptr<AOObjectServer>(this));
  std::string description;
  const com::Ptr<qv::I_AOObject> root_template =
      Create(Qvapp, template_root, "", com::Variant(qv::AOQorvRecord), com::Variant(1), "", description, "", "", "", "",
             "", 0, com::Variant(1));
  root->putref_AppObject(root_template);
  const int32_t kind = AO ? AO->get_ObjectType() : -1;
  if (kind == qv::AOApplicationObject) {
    root->put_ContainerID(AO->get_ID());
    if (root_template) root_template->put_ID(application_objects_folder);
  } else if (kind == qv::AOQorvRecord || kind == qv::AOQorvFile) {
    const std::string folder(kind == qv::AOQorvRecord ? record_objects_folder : file_objects_folder);
    root->put_ContainerID(folder);
    if (root_template) root_template->put_ID(folder);
  }
  root->put_Instance(1);
  root->put_Qvapp(Qvapp);
  root->put_Qorv(Qorv);
  return root;
}

int32_t AOObjectServer::GetNumberInstances(const com::Ptr<AOIObject> &G) {
  const com::Ptr<qv::I_AOObject> AO = G->get_AppObject();
  bool cancelled = false;
  if (!SetInstanceVariables(G, G->DefaultInstancesVariables(), false, cancelled)) {
    const std::string text = library_text(1019, AO->get_ClassName());
    SetLastError(999, text, "GetNumberInstances");
    if (!cancelled) ReportError(text, "GetNumberInstances", 999);
    return 0;
  }
  const std::string count = AO->get_DefaultInstances();
  if (count != "?") return RoundedLong(LeadingNumber(G->SubstituteVars(count)));
  const std::optional<std::string> answer =
      com::prompt::input(library_text(1022, AO->get_ClassName()), library_text(1023), "");
  return answer ? RoundedLong(LeadingNumber(*answer)) : 0;
}

int32_t AOObjectServer::ReturnMaxInstanceNumber(const com::Ptr<AOIObject> &G) {
  try {
    const std::optional<ado::Connection> connection = Connections.find(G->get_Qvapp());
    if (!connection) return 0;
    ado::Recordset highest;
    highest.Open(std::string("SELECT MAX(InstanceDetails.InstanceNumber) ") + instances_of_object, *connection,
                 ado::adOpenForwardOnly, ado::adLockReadOnly,
                 {com::Variant(G->get_AppObject()->get_ID()), com::Variant(G->EvaluateInstanceBaseName())});
    const com::Variant number = highest.IsEOF() ? com::Variant() : highest.Fields().Item(0).Value();
    highest.Close();
    return number.is_null() || number.is_empty() ? 0 : com::CLng(number);
  } catch (const com::Error &) {
    return 0;
  }
}

int32_t AOObjectServer::AvailableInstanceNumber(const com::Ptr<AOIObject> &G, int32_t Requested) {
  const int32_t highest = ReturnMaxInstanceNumber(G);
  if (highest == 0) return 1;
  const int32_t next = CheckedLong(int64_t{highest} + 1);
  const std::optional<ado::Connection> connection = Connections.find(G->get_Qvapp());
  if (!connection) return next;
  try {
    ado::Recordset taken;
    taken.Open(std::string("SELECT InstanceDetails.InstanceNumber ") + instances_of_object +
                   " AND InstanceDetails.InstanceNumber = ?",
               *connection, ado::adOpenForwardOnly, ado::adLockReadOnly,
               {com::Variant(G->get_AppObject()->get_ID()), com::Variant(G->EvaluateInstanceBaseName()),
                com::Variant(Requested)});
    const bool free = taken.IsEOF();
    taken.Close();
    return free ? Requested : next;
  } catch (const com::Error &) {
    return next;
  }
}

}  // namespace templatelib
