// Adding instances to an instantiated object that exists: further instances numbered on from
// the highest, or one instance of a given number or key.
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "com/basic.h"
#include "creation_frame.h"
#include "generation/checked.h"
#include "instance_numbers.h"
#include "templatelib/library_text.h"
#include "instances/AOIObject.h"
#include "model/AOObjectServer.h"

namespace templatelib {

// Finds the instance number whose evaluated key equals Key by trying 1, 2, 3 and so on up to
// MaxKeyCandidates; 0 when none matches. With the key text "K{N}" and N giving "a" for 1 and "b"
// for 2, the Key "Kb" answers 2. The comparison is exact, case included. G is left standing at the
// last number tried.
int32_t AOObjectServer::PrepareInstance(const com::Ptr<AOIObject> &G, const std::string &Key) {
  const com::Variant names = G->InstanceKeyVariables();
  std::vector<std::string> variables;
  for (int32_t i = 1; names.is_array() && i <= names.array().ubound(); ++i) {
    variables.push_back(com::CStr(names.array().get({i})));
  }
  bool cancelled = false;
  SetInstanceVariables(G, names, false, cancelled);
  const std::string key_text = G->get_AppObject()->get_InstanceKey();
  for (int32_t n = 1; n <= MaxKeyCandidates; ++n) {
    G->SetInstanceNumber(n);
    G->LoadStoredVariableValues(0, nullptr);
    // Each round starts again from the template's key text, since the replacements use up the
    // {name} places that the next number needs.
    std::string key = key_text;
    for (const std::string &name : variables) key = Strings->ReplaceAll(key, "{" + name + "}", G->GetVarValue(nullptr, name));
    if (key == Key) return n;
    // The search ends early once every key variable has reached its end. A key without variables
    // leaves this true in the first round, so only number 1 is tried for it.
    bool all_at_end = true;
    for (const std::string &name : variables) all_at_end = all_at_end && G->IsVarEOF(nullptr, name);
    if (all_at_end) return 0;
  }
  return 0;
}

namespace {

constexpr const char *adding = "AddObjectInstances";
constexpr const char *inserting = "CreateIObjectInstance";

// Marks the generation object of the instance an adding operation makes, for as long as the
// operation runs: a failed record below it removes that instance with what was made below it
// (RemoveFailedInstance), and nothing above it.
class AddedInstanceMark {
 public:
  // The previous mark is kept and put back by the destructor, so that marks nest. The node is held
  // as a bare pointer: the mark must be declared after the pointer that owns the node, so that it
  // goes first.
  AddedInstanceMark(AOObjectServer &server, const AOIObject *node)
      : server_(server), outer_(std::exchange(server.AddedInstance, node)) {}
  ~AddedInstanceMark() { server_.AddedInstance = outer_; }
  AddedInstanceMark(const AddedInstanceMark &) = delete;
  AddedInstanceMark &operator=(const AddedInstanceMark &) = delete;

 private:
  AOObjectServer &server_;
  const AOIObject *outer_;
};

// The generation object of a new instance of Obj: below the chain of generation objects of
// Obj's parent instance, as the instance rows have it.
com::Ptr<AOIObject> new_instance_node(AOObjectServer &server, const com::Ptr<qv::I_IObject> &Obj,
                                      const std::string &Qvapp) {
  const com::Ptr<AOIObject> parent = checked(server.BuildAOIObject(0, Qvapp, Obj->get_InstanceID()));
  return parent->AddChild(Obj->get_AppObject(), server.GeneratedValues);
}

// Deletes the child objects made below instance Number of ID while the last error and the
// end-of-file setting are set aside: DeleteInstanceTree returns at once while an error is
// recorded, and the error must still drop the action's queued work afterwards.
void delete_child_objects(AOObjectServer &server, const std::string &Qvapp, const std::string &ID, int32_t Number) {
  const int32_t number = server.LastErrorNumber;
  const std::string description = server.LastErrorDescription, source = server.LastErrorSource;
  const bool suppressed = server.SuppressEOFMessages;
  server.ClearLastError();
  // An error in the deletion stays inside this step, because the caller's last error and
  // end-of-file setting must be put back below in any case.
  passing_over([&] {
    const com::Ptr<qv::I_IObjects> children = server.ReturnIChildren(Qvapp, ID, Number);
    for (int32_t i = 1; children && i <= children->get_Count(); ++i) {
      server.DeleteInstanceTree(Qvapp, children->get_Item(com::Variant(i)));
    }
  });
  server.LastErrorNumber = number;
  server.LastErrorDescription = description;
  server.LastErrorSource = source;
  server.SuppressEOFMessages = suppressed;
}

}  // namespace

std::string AOObjectServer::AddObjectInstances(const std::string &Qvapp, const std::string &Qorv,
                                               int32_t NumberInstances, const com::Ptr<qv::I_IObject> &InstantiatedObj,
                                               const std::string &InstanceID, const std::string &ObjectName,
                                               bool &ProvideFeedback) {
  CreationFrame frame(*this);
  return frame.run([&]() -> std::string {
    BeginServerAction();
    BeginCreationFeedBack(*this, ProvideFeedback);
    // GeneratedValues belongs to the server and is handed to the new node, so it is emptied before
    // the node is made and once more at the end; values of one operation then do not reach the
    // next.
    GeneratedValues->Reset();
    com::Ptr<qv::I_IObject> object = InstantiatedObj;
    // An object passed in without its instance data is read again by its own ID; InstanceID and
    // ObjectName count only when no object was passed.
    if (!object || !object->get_InstanceDataAvailable()) {
      bool without_instances = false, without_variables = false, without_items = false;
      object = object ? GetIObject(Qvapp, object->get_InstanceID(), "", "", 0, without_instances, without_variables,
                                   without_items)
                      : GetIObject(Qvapp, InstanceID, ObjectName, "", 0, without_instances, without_variables,
                                   without_items);
    }
    if (!object) {
      EndServerAction();
      return "";
    }
    const std::string result = object->get_InstanceID();
    const com::Ptr<AOIObject> G = new_instance_node(*this, object, Qvapp);
    // Held as soon as it exists, so that each later way out releases the tree, the parent chain
    // built for it included.
    frame.hold(G);
    const AddedInstanceMark mark(*this, G.get());
    G->put_Qorv(Qorv);
    const com::Ptr<qv::I_AOObject> AO = G->get_AppObject();
    const std::string class_name = AO->get_ClassName();
    const int32_t kind = AO->get_ObjectType();
    // The ways out before the instances are made.
    auto stop = [&](const std::string &error, const std::string &source) {
      SetLastError(999, error, source);
      RaiseEndFeedBack();
      EndServerAction();
      return result;
    };
    bool cancelled = false;
    if (!SetInstanceVariables(G, G->BaseNameVariables(), true, cancelled)) return stop(library_text(1011), "");
    // G must carry the object's ID before the next line, because ReturnMaxInstanceNumber is given
    // nothing but G to work from.
    G->put_InstanceID(result);
    const int32_t base = ReturnMaxInstanceNumber(G);
    if (kind == qv::AOQorvRecord && !FindParentRecord(G)) return stop("Invalid Parent Record", adding);
    const std::vector<com::Ptr<qv::I_AOObject>> children = ChildTemplates(*this, G);
    frame.open_recordsets(Qvapp);
    // An error still recorded from earlier would make EndServerAction drop the queued deletions
    // and file rewrites of this action.
    ClearLastError();
    // The ways out once instances are made.
    auto give_up = [&](const std::string &error, const std::string &source, const std::string &reported) {
      // The error is recorded before the action ends, so that the queued work is dropped and not
      // carried out for a failed addition. Should ReportError raise, the remaining lines are
      // skipped and the frame's unwind takes over their work.
      SetLastError(999, error, source);
      if (!reported.empty()) ReportError(reported, adding, 999);
      RaiseEndFeedBack();
      frame.close_recordsets();
      EndServerAction();
      return result;
    };
    const com::Variant variables = AO->VariablesAsList();
    // With a highest number of 4 and NumberInstances 3, the rounds take 5, 6 and 7. The sum is
    // formed in 64 bits, so that CheckedLong sees a value too large for int32_t and not a wrapped
    // one.
    for (int32_t i = 1; i <= NumberInstances; ++i) {
      const int32_t n = CheckedLong(int64_t{base} + i);
      // A number the object already holds is passed over without a substitute, so fewer instances
      // than asked for may be made.
      if (object->get_Instances()->get_ItemByIndex(com::Variant(n))) continue;
      G->SetInstanceNumber(n);
      if (!RaiseProvideFeedback(library_text(1034, G->QualifiedName()))) return give_up(library_text(1011), "", "");
      if (!SetInstanceVariables(G, variables, false, cancelled)) {
        // After a cancellation the reported text is empty, which makes give_up record the error
        // without reporting it.
        return give_up(library_text(1026, class_name), adding, cancelled ? "" : library_text(1019, class_name));
      }
      // A disabled instance gets its rows and its list entry, but no record, no file and no child
      // objects.
      if (G->EvaluateInstanceDisabled()) {
        AddInstanceRows(G);
        AddToInstanceList(object, G);
        if (!RaiseProvideFeedback(library_text(1029, G->QualifiedName()))) return give_up(library_text(1011), "", "");
        continue;
      }
      // The failed instance is removed by object ID and number while the recordsets are still open
      // and the action still runs; give_up ends both afterwards.
      if (kind == qv::AOQorvRecord && !WriteInstanceRecord(G)) {
        bool no_feedback = false;
        DeleteIObjectInstance(Qvapp, "", result, n, no_feedback);
        return give_up(library_text(1027, class_name), adding, library_text(1027, class_name));
      }
      // WriteInstanceFiles leaves the file's path, owner and record path on G, so it has to come
      // before AddInstanceRows, which receives only G.
      if (kind == qv::AOQorvFile && !WriteInstanceFiles(G)) {
        return give_up(library_text(1028, class_name), adding, library_text(1028, class_name));
      }
      // An application object's rows wait for its child objects.
      if (kind != qv::AOApplicationObject) AddInstanceRows(G);
      AddToInstanceList(object, G);
      bool children_made = true;
      for (const com::Ptr<qv::I_AOObject> &child_template : children) {
        const com::Ptr<AOIObject> child = G->AddChild(child_template, G->get_GenerateHandle());
        const int32_t count = GetNumberInstances(child);
        int32_t first = child_template->get_mStartingInstance();
        // A starting instance of -1 stands for none set: numbering then goes on from the child's
        // highest number. With a highest of 3 and a count of 2, instances 4 to 5 are created.
        if (first == -1) first = CheckedLong(int64_t{ReturnMaxInstanceNumber(child)} + 1);
        if (!CreateNewInstances(child, first, CheckedLong(int64_t{first} + count - 1))) {
          children_made = false;
          break;
        }
        // The same template objects serve all rounds, so the next new instance continues here:
        // after 4 to 5 its children start at 6 and share no number with these.
        child_template->put_mStartingInstance(CheckedLong(int64_t{first} + count));
      }
      if (kind != qv::AOApplicationObject) continue;
      if (children_made) {
        AddInstanceRows(G);
      } else {
        // Without its rows the instance is in no list, and nothing would reach the child objects
        // made before the failure again.
        delete_child_objects(*this, Qvapp, result, n);
      }
    }
    // Closed before EndServerAction, whose queued file rewrites read the instance tables over a
    // connection of their own.
    frame.close_recordsets();
    Announce(qv::AO_INSTANCES_CREATED, com::Variant(com::Ptr<com::IDispatch>(object)), com::Variant::nothing(),
             com::Variant(G->get_Parent()->ReturnInstancePathKey()));
    GeneratedValues->Reset();
    EndServerAction();
    RaiseEndFeedBack();
    return result;
  });
}

// Settles one instance number first: the caller's when an ID is given, else the number in the last
// level of ObjectName, else the one PrepareInstance finds for the key text there. Only then is the
// instance generated, recorded and given its children. The answer is the object's ID even after a
// failure, and "" when the object cannot be read. The frame's run is not used, so the failure
// paths call end and close the recordsets themselves.
std::string AOObjectServer::CreateIObjectInstance(const std::string &Qvapp, const std::string &ObjectName,
                                                  const std::string &InstanceID, int32_t InstanceNumber,
                                                  bool &ProvideFeedback) {
  CreationFrame frame(*this);
  BeginServerAction();
  BeginCreationFeedBack(*this, ProvideFeedback);
  GeneratedValues->Reset();
  // From here on an error leaves the step it arose in and the operation goes on, along its
  // failure path too: an error a report raises in silent mode ends nothing (see ClientCall).
  auto report = [&](const std::string &text) { passing_over([&] { ReportError(text, inserting, 999); }); };
  auto end = [&](bool end_feedback) {
    passing_over([&] { EndServerAction(); });
    if (end_feedback) passing_over([&] { RaiseEndFeedBack(); });
  };
  // The ID takes precedence over ObjectName when both are given; an ID of blanks counts as none.
  const bool by_id = !com::Trim(InstanceID).empty();
  com::Ptr<qv::I_IObject> object;
  passing_over([&] {
    bool with_instances = true, without_variables = false, without_items = false;
    object = by_id ? GetIObject(Qvapp, InstanceID, "", "", 0, with_instances, without_variables, without_items)
                   : GetIObject(Qvapp, "", ObjectName, "", 0, with_instances, without_variables, without_items);
  });
  if (!object) {
    report(by_id ? library_text(1035, InstanceID) : library_text(1036, ObjectName));
    end(false);
    return "";
  }
  const std::string result = object->get_InstanceID();
  com::Ptr<AOIObject> made;
  passing_over([&] {
    made = new_instance_node(*this, object, Qvapp);
    frame.hold(made);
  });
  const AddedInstanceMark mark(*this, made.get());
  // The node is still null when the step above failed, so later steps reach it through this check
  // and from inside passing_over.
  auto G = [&]() -> const com::Ptr<AOIObject> & { return checked(made); };
  std::string level_name, level_text;
  std::optional<double> level_number;
  int32_t number = 0;
  if (by_id) {
    number = InstanceNumber;
  } else {
    passing_over([&] {
      // Each column is one level of the name, with the level's name in row 1 and its instance text
      // in row 2. The last column names the instance to create.
      const com::Variant levels = SplitQualifiedName(ObjectName);
      const int32_t last = levels.array().ubound(2);
      level_name = com::CStr(levels.array().get({1, last}));
      level_text = com::CStr(levels.array().get({2, last}));
    });
    level_number = InstanceTextNumber(level_text);
    if (level_number) {
      // If the rounding raises, number stays 0 and the check for a positive number below refuses
      // the request.
      passing_over([&] { number = RoundedLong(*level_number); });
    } else {
      com::Ptr<qv::I_Instance> held;
      // A lookup that raises leaves held null, which here means that the key is free.
      passing_over([&] { held = object->get_Instances()->get_Item(com::Variant(level_text)); });
      if (held) {
        report(library_text(1097, level_name, level_text, Qvapp));
        end(false);
        return result;
      }
      bool prompted = false;
      // Asked before PrepareInstance, so that a key depending on an entered value is refused
      // before any candidate number is tried.
      passing_over([&] { prompted = G()->InstanceKeyUsesEnteredValue(); });
      if (prompted) {
        report(library_text(1037));
        end(false);
        return result;
      }
      bool go_on = true;
      passing_over([&] { go_on = RaiseProvideFeedback(library_text(1038, ObjectName)); });
      if (!go_on) {
        SetLastError(999, library_text(1011), "");
        end(true);
        return result;
      }
      passing_over([&] { number = PrepareInstance(G(), level_text); });
    }
  }
  // Catches three cases at once: a number of 0 or less from the caller or the name, a key that no
  // candidate produced, and a step above that raised before number was set.
  if (number <= 0) {
    report(library_text(1104, level_name, level_text, Qvapp));
    end(true);
    return result;
  }
  bool held = false;
  if (level_number) passing_over([&] { held = object->get_Instances()->get_ItemByIndex(com::Variant(number)) != nullptr; });
  if (held) {
    report(library_text(1097, level_name, std::to_string(number), Qvapp));
    end(true);
    return result;
  }
  const com::Ptr<qv::I_AOObject> AO = object->get_AppObject();
  std::string class_name;
  int32_t kind = -1;
  passing_over([&] {
    class_name = AO->get_ClassName();
    kind = AO->get_ObjectType();
  });
  auto stop = [&](const std::string &error, const std::string &source) {
    SetLastError(999, error, source);
    end(true);
    return result;
  };
  passing_over([&] { G()->put_InstanceID(result); });
  // Kept on the server because the child instances made further down take their first number from
  // it.
  RequestedInstanceNumber = number;
  ClearLastError();
  // This flag, like variables_set, go_on and generated below, starts as true: only an answer of
  // false stops the operation, while a step that raises is passed over. WriteInstanceFiles turns
  // its own errors into false, so those do stop it.
  bool parent_found = true;
  if (kind == qv::AOQorvRecord) passing_over([&] { parent_found = FindParentRecord(G()); });
  if (!parent_found) return stop(library_text(1024), inserting);
  passing_over([&] { G()->SetInstanceNumber(number); });
  bool variables_set = true, cancelled = false;
  passing_over([&] { variables_set = SetInstanceVariables(G(), AO->VariablesAsList(), false, cancelled); });
  if (!variables_set) {
    SetLastError(999, library_text(1026, class_name), inserting);
    if (!cancelled) report(library_text(1019, class_name));
    end(true);
    return result;
  }
  bool go_on = true;
  passing_over([&] { go_on = RaiseProvideFeedback(library_text(1039, G()->QualifiedName())); });
  if (!go_on) return stop(library_text(1011), "");
  passing_over([&] { frame.open_recordsets(G()->get_Qvapp()); });
  bool generated = true;
  // The write and the rows share one step, so no rows are added after a write that failed or
  // raised.
  passing_over([&] {
    if (kind == qv::AOQorvRecord) generated = WriteInstanceRecord(G());
    if (kind == qv::AOQorvFile) generated = WriteInstanceFiles(G());
    if (generated) AddInstanceRows(G());
  });
  if (!generated) {
    const std::string text = library_text(kind == qv::AOQorvRecord ? 1027 : 1028, class_name);
    SetLastError(999, text, inserting);
    report(text);
    passing_over([&] { frame.close_recordsets(); });
    end(true);
    return result;
  }
  com::Ptr<qv::I_Instance> instance;
  passing_over([&] { instance = AddToInstanceList(object, G()); });
  std::vector<com::Ptr<qv::I_AOObject>> children;
  passing_over([&] { children = ChildTemplates(*this, G()); });
  // Each child template has a step of its own, so that an error in one does not keep the others
  // from their instances.
  for (const com::Ptr<qv::I_AOObject> &child_template : children) {
    passing_over([&] {
      const com::Ptr<AOIObject> child = G()->get_Children()->Add(child_template, G());
      child->put_Qorv(G()->get_Qorv());
      const int32_t count = GetNumberInstances(child);
      // Children take the requested number where they can: if 5 is requested,
      // AvailableInstanceNumber answers 5 and the count is 2, instances 5 to 6 are made. Without a
      // requested number they go on from the child's highest.
      const int32_t first = RequestedInstanceNumber > 0 ? AvailableInstanceNumber(child, RequestedInstanceNumber)
                                                        : CheckedLong(int64_t{ReturnMaxInstanceNumber(child)} + 1);
      CreateNewInstances(child, first, CheckedLong(int64_t{first} + count - 1));
    });
  }
  passing_over([&] { GeneratedValues->Reset(); });
  passing_over([&] { frame.close_recordsets(); });
  passing_over([&] {
    Announce(qv::AO_INSTANCES_CREATED, com::Variant(com::Ptr<com::IDispatch>(object)),
             com::Variant(com::Ptr<com::IDispatch>(instance)), com::Variant(G()->get_Parent()->ReturnInstancePathKey()));
  });
  end(true);
  return result;
}

std::string AOObjectServer::ClientCreateIObjectInstance(const std::string &Qvapp, const std::string &ObjectName,
                                                        const std::string &InstanceID, int32_t InstanceNumber,
                                                        bool &ProvideFeedback) {
  // Must stand before the operation starts, since it gives ReportError the place to leave its
  // error. A reported error is raised in place of the result, so the client receives no ID then,
  // even where the operation returned one.
  const ClientCall call(*this);
  const std::string result = CreateIObjectInstance(Qvapp, ObjectName, InstanceID, InstanceNumber, ProvideFeedback);
  call.RaiseReportedError();
  return result;
}

}  // namespace templatelib
