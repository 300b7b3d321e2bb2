// Creating an instantiated object from a template: the root above it, the number of its
// instances and the numbers they take, and its instances made one after the other with their
// child objects.
#include <optional>
#include <string>
#include <vector>

#include "ado/recordset.h"
#include "com/basic.h"
#include "com/error.h"
#include "com/prompt.h"
#include "creation_frame.h"
#include "instance_numbers.h"
#include "instances/AOIObject.h"
#include "model/AOObjectServer.h"
#include "root_folder.h"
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

// Builds the node that stands above the object being created. Its template is made under
// template_root, the class name at which RemoveFailedInstance stops climbing. Without an AO, or
// when no folder is found for it, the container and the template ID keep what they had on
// creation.
com::Ptr<AOIObject> AOObjectServer::CreateRootAOIObject(const com::Ptr<qv::I_AOObject> &AO, const std::string &Qvapp,
                                                        const std::string &Qorv) {
  com::Ptr<AOIObject> root = com::make<AOIObject>();
  root->putref_Server(com::Ptr<AOObjectServer>(this));
  std::string description;
  const com::Ptr<qv::I_AOObject> root_template =
      Create(Qvapp, template_root, "", com::Variant(qv::AOQorvRecord), com::Variant(1), "", description, "", "", "", "",
             "", 0, com::Variant(1));
  root->putref_AppObject(root_template);
  if (const std::optional<RootFolder> folder = AO ? RootFolderOf(*AO) : std::nullopt) {
    root->put_ContainerID(folder->ContainerID);
    if (root_template) root_template->put_ID(folder->TemplateID);
  }
  root->put_Instance(1);
  root->put_Qvapp(Qvapp);
  root->put_Qorv(Qorv);
  return root;
}

// Works out how many instances to make when the caller gave no count. Failing variables record
// error 999 and yield 0, with a message only if the user did not cancel; CreateNewInstances reads
// that recorded error to stop the run.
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
  // A default of "?" means the user is asked; any other text has its variables substituted before
  // its leading number is read, so the variables must be set by then.
  if (count != "?") return RoundedLong(LeadingNumber(G->SubstituteVars(count)));
  const std::optional<std::string> answer =
      com::prompt::input(library_text(1022, AO->get_ClassName()), library_text(1023), "");
  // A dismissed prompt counts as 0 and records no error, so for a child object it just means that
  // no instance is made and its siblings still follow.
  return answer ? RoundedLong(LeadingNumber(*answer)) : 0;
}

// Yields 0 without a connection, without rows and on a database error alike. Callers add one, so
// numbering then starts at 1.
int32_t AOObjectServer::ReturnMaxInstanceNumber(const com::Ptr<AOIObject> &G) {
  try {
    const std::optional<ado::Connection> connection = Connections.find(G->get_Qvapp());
    if (!connection) return 0;
    ado::Recordset highest;
    highest.Open(std::string("SELECT MAX(InstanceDetails.InstanceNumber) ") + instances_of_object, *connection,
                 ado::adOpenForwardOnly, ado::adLockReadOnly,
                 {com::Variant(G->get_AppObject()->get_ID()), com::Variant(G->EvaluateInstanceBaseName())});
    // MAX over no rows still returns one row, holding Null, so the end-of-rows test alone would
    // not catch an object without instances.
    const com::Variant number = highest.IsEOF() ? com::Variant() : highest.Fields().Item(0).Value();
    highest.Close();
    return number.is_null() || number.is_empty() ? 0 : com::CLng(number);
  } catch (const com::Error &) {
    return 0;
  }
}

// Gives the requested number if no instance has it, otherwise the one after the highest. With
// instances 1, 2 and 5, a request for 3 gives 3 and a request for 2 gives 6. If the highest is 0
// the result is 1, whatever was requested.
int32_t AOObjectServer::AvailableInstanceNumber(const com::Ptr<AOIObject> &G, int32_t Requested) {
  const int32_t highest = ReturnMaxInstanceNumber(G);
  if (highest == 0) return 1;
  // The sum is made in 64 bits so that it cannot wrap before CheckedLong sees it.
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

// Resolves the template, hangs it below a new root, sets the variables its base name needs and
// looks that name up. A name already used by the same template gains instances, one used by
// another template is refused, and a new name is numbered and created. The result is an instance
// ID or, after a failure, an empty string.
std::string AOObjectServer::CreateIObject(const std::string &strQorv, const std::string &strQvapp,
                                          const std::string &ClassName, const std::string &ClassID,
                                          const com::Variant &NumberOfInstances, std::string &ParentPath,
                                          bool &ProvideFeedback) {
  static constexpr const char *source = "CreateIObject";
  CreationFrame frame(*this);
  return frame.run([&]() -> std::string {
    // The returns below each call EndServerAction themselves; a new early return has to do the
    // same.
    BeginServerAction();
    GeneratedValues->Reset();
    BeginCreationFeedBack(*this, ProvideFeedback);
    if (!CheckDestinationQvapp(strQvapp)) {
      ReportError(library_text(1017, strQvapp), source, 999);
      EndServerAction();
      return "";
    }
    // A ClassID that is not blank takes precedence, and the class name is then not passed to the
    // lookup.
    const bool by_name = com::Trim(ClassID).empty();
    std::string name = by_name ? ClassName : std::string();
    const com::Ptr<qv::I_AOObject> AO = GetAOObject(strQvapp, by_name ? std::string() : ClassID, name);
    if (!AO) {
      ReportError(library_text(1018), source, 999);
      EndServerAction();
      return "";
    }
    const std::string class_name = AO->get_ClassName();
    const com::Ptr<AOIObject> root = CreateRootAOIObject(AO, strQvapp, strQorv);
    frame.hold(root);
    const com::Ptr<AOIObject> top = root->AddChild(AO, GeneratedValues);
    // Without a count, the variables of the default count are needed before it is known.
    const bool count_asked = NumberOfInstances.is_missing();
    bool cancelled = false;
    if (!SetInstanceVariables(top, count_asked ? top->NamingVariables() : top->BaseNameVariables(), false,
                              cancelled)) {
      SetLastError(999, library_text(1011), "");
      if (!cancelled) ReportError(library_text(1019, class_name), source, 999);
      RaiseEndFeedBack();
      EndServerAction();
      return "";
    }
    // The name is built from the variables just set, so it cannot be evaluated any earlier.
    const std::string base_name = top->EvaluateInstanceBaseName();
    if (!RaiseProvideFeedback(library_text(1020, base_name))) {
      SetLastError(999, library_text(1011), "");
      RaiseEndFeedBack();
      EndServerAction();
      return "";
    }
    bool without_instances = false, without_variables = false, without_items = false;
    const com::Ptr<qv::I_IObject> existing =
        GetIObject(strQvapp, "", base_name, "", 0, without_instances, without_variables, without_items);
    if (!com::Trim(ParentPath).empty()) SetParentFromPath(top, ParentPath);
    // Counting is put off until a branch needs it, because it may prompt the user. A name held by
    // another template is thus refused without asking for a number first.
    auto count = [&] {
      top->put_Instance(1);
      return count_asked ? GetNumberInstances(top) : com::CLng(NumberOfInstances);
    };
    if (existing) {
      const com::Ptr<qv::I_AOObject> existing_template = existing->get_AppObject();
      if (existing_template->get_ID() == AO->get_ID()) {
        bool feedback = true;
        const std::string added = AddObjectInstances(top->get_Qvapp(), "", count(), existing, "", "", feedback);
        GeneratedValues->Reset();
        EndServerAction();
        RaiseEndFeedBack();
        return added;
      }
      EndServerAction();
      ReportError(library_text(1021, base_name, existing_template->get_ClassName(), "\r\n"), source, 999);
      RaiseEndFeedBack();
      return "";
    }
    const int32_t instances = count();
    // Covers a dismissed prompt as well as a zero or negative count from the caller.
    if (instances <= 0) {
      ReportError(library_text(1019, class_name), source, 999);
      EndServerAction();
      RaiseEndFeedBack();
      return "";
    }
    // CreateNewInstances does nothing while an error is recorded, so an old one has to go before
    // the run.
    ClearLastError();
    const int32_t first = CheckedLong(int64_t{ReturnMaxInstanceNumber(top)} + 1);
    // Both ends are inclusive: with a highest number of 4 and three instances wanted, the run goes
    // from 5 to 7.
    const int32_t last = CheckedLong(int64_t{first} + instances - 1);
    std::string made;
    frame.open_recordsets(strQvapp);
    if (CreateNewInstances(top, first, last)) made = top->get_InstanceID();
    frame.close_recordsets();
    Announce(qv::AO_INSTANCES_CREATED, com::Variant::nothing(), com::Variant::nothing(), com::Variant(root->ReturnInstancePathKey()));
    GeneratedValues->Reset();
    EndServerAction();
    RaiseEndFeedBack();
    return made;
  });
}

// Makes the instances First to Last of one object, depth first: each gets its record or file, then
// its rows, then its child objects through a recursive call. A Last below First makes none. Levels
// above learn of a failure from LastErrorNumber, not from the returned value.
bool AOObjectServer::CreateNewInstances(const com::Ptr<AOIObject> &G, int32_t First, int32_t Last) {
  static constexpr const char *source = "CreateNewInstances";
  // An error may have been recorded while this object's count was worked out. Nothing is made
  // then, and the calling level stops on its own check of LastErrorNumber.
  if (LastErrorNumber >= 1) return true;
  const com::Ptr<qv::I_AOObject> AO = G->get_AppObject();
  const std::string class_name = AO->get_ClassName();
  const int32_t kind = AO->get_ObjectType();
  // The recorded 999 makes each level above give up too. An empty reported text leaves out the
  // message, as after a cancel.
  auto stop = [&](const std::string &error, const std::string &error_source, const std::string &reported) {
    SetLastError(999, error, error_source);
    if (!reported.empty()) ReportError(reported, source, 999);
    RaiseEndFeedBack();
    return false;
  };
  if (kind == qv::AOQorvRecord && !FindParentRecord(G)) return stop(library_text(1024), source, "");
  G->put_Instance(1);
  bool cancelled = false;
  if (!SetInstanceVariables(G, G->BaseNameVariables(), false, cancelled)) {
    // No error is recorded: the parent goes on with its next child and instance.
    if (!cancelled) ReportError(library_text(1019, class_name), source, 999);
    RaiseEndFeedBack();
    return false;
  }
  const com::Variant variables = AO->VariablesAsList();
  // Fetched once for the whole run, so the starting number kept in a child template carries over
  // from one instance of G to the next.
  const std::vector<com::Ptr<qv::I_AOObject>> children = ChildTemplates(*this, G);
  // The counter is 64 bits wide because a 32-bit one would overflow on stepping past a Last of
  // 2147483647.
  for (int64_t n = First; n <= Last; ++n) {
    G->SetInstanceNumber(static_cast<int32_t>(n));
    if (!RaiseProvideFeedback(library_text(1025, G->QualifiedName()))) return stop(library_text(1011), "", "");
    if (!SetInstanceVariables(G, variables, false, cancelled)) {
      return stop(library_text(1026, class_name), source, cancelled ? "" : library_text(1019, class_name));
    }
    // A disabled instance keeps its number and gets its rows, but no record, file or child
    // objects.
    if (G->EvaluateInstanceDisabled()) {
      AddInstanceRows(G);
      if (!RaiseProvideFeedback(library_text(1029, G->QualifiedName()))) return stop(library_text(1011), "", "");
      continue;
    }
    if (kind == qv::AOQorvRecord && !WriteInstanceRecord(G)) {
      // Must come before stop: the deletion clears the last error when it begins, which would wipe
      // out the failure the levels above need to see.
      RemoveFailedInstance(G);
      return stop(library_text(1027, class_name), source, library_text(1027, class_name));
    }
    if (kind == qv::AOQorvFile && !WriteInstanceFiles(G)) {
      return stop(library_text(1028, class_name), source, library_text(1028, class_name));
    }
    AddInstanceRows(G);
    for (const com::Ptr<qv::I_AOObject> &child_template : children) {
      const com::Ptr<AOIObject> child = G->AddChild(child_template, G->get_GenerateHandle());
      const int32_t count = GetNumberInstances(child);
      int32_t start = 0;
      // A requested number is taken if it is free. Otherwise the template's own starting number
      // applies, where -1 means to continue after the highest number in the database.
      if (RequestedInstanceNumber > 0) {
        start = AvailableInstanceNumber(child, RequestedInstanceNumber);
      } else {
        start = child_template->get_mStartingInstance();
        if (start == -1) start = CheckedLong(int64_t{ReturnMaxInstanceNumber(child)} + 1);
      }
      // The result is ignored on purpose of the check below: a child that fails without recording
      // an error does not keep its siblings from being made. A count of 0 gives a range ending at
      // start - 1, which is empty.
      CreateNewInstances(child, start, CheckedLong(int64_t{start} + count - 1));
      // The next instance of G continues the child's numbers: a start of 1 and a count of 3 use 1
      // to 3 and leave 4 here. This also replaces a -1, so the database is asked for the highest
      // number only the first time.
      child_template->put_mStartingInstance(CheckedLong(int64_t{start} + count));
      if (LastErrorNumber > 0) return false;
    }
  }
  return true;
}

// Takes back the whole instance under construction, not just the part that failed. If C fails
// below B, below instance 2 of A under the root, the climb ends at A and its instance 2 is deleted
// with its children, while instance 1 stays.
void AOObjectServer::RemoveFailedInstance(const com::Ptr<AOIObject> &G) {
  // Up to the instance the operation is making: below the root for a new object, or the one an
  // adding operation adds, never an instance that was there before.
  com::Ptr<AOIObject> made = G;
  while (made.get() != AddedInstance && made->get_Parent() &&
         made->get_Parent()->get_AppObject()->get_ClassName() != template_root) {
    made = made->get_Parent();
  }
  // With false the deletion opens no feedback of its own inside that of the running creation.
  bool no_feedback = false;
  DeleteIObjectInstance(made->get_Qvapp(), "", made->get_InstanceID(), made->get_Instance(), no_feedback);
}

}  // namespace templatelib
