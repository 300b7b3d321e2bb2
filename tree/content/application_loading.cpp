// An application node and its first content: the node a client asks for by directory
// (LoadQvappTree), or the first expansion of one the namespace added (LoadApplicationNode),
// with its application-object branch, its instance folder and, with task groups on, its
// task-group nodes.
#include <unistd.h>

#include <cstring>
#include <set>

#include "com/basic.h"
#include "com/hresult.h"
#include "host/QorvTree.h"
#include "host/passing_over.h"
#include "localization/localization_functions.h"
#include "loader_steps.h"
#include "node_classes.h"
#include "sessions/ErrorCodes.h"

extern char **environ;

namespace qorvtree {
namespace {

// QVAPP as written, else the first variable whose name is it in any case.
std::string application_from_environment() {
  // A QVAPP that is set but empty is returned as it is and ends the search, since only a null
  // result leads to the scan below.
  if (const char *exact = std::getenv("QVAPP")) return exact;
  for (char **entry = environ; *entry != nullptr; ++entry) {
    const char *equals = std::strchr(*entry, '=');
    // Only the name is compared without regard to case: qvapp=/data/app yields /data/app with its
    // case kept.
    if (equals != nullptr && com::UCase(std::string(*entry, static_cast<size_t>(equals - *entry))) == "QVAPP") return equals + 1;
  }
  return "";
}

// E_FAIL lies outside the numbers EvaluateError knows, so LoaderError shows this description in
// the form for unknown errors, with the procedure as its source.
com::Error load_failure(const std::string &description) {
  return com::Error(com::E_FAIL, application_load_procedure, description);
}

}  // namespace

// Asks for the root and all four folders, with no application path to put in their tags. The
// locals exist because LoadAOTree takes these arguments by reference. An error is passed over, so
// the application node stays even without its branch.
void QorvTree::LoadAOBranch(const std::string &ParentKey) {
  passing_over([&] {
    bool use_root = true, mask_template_vars = false;
    std::string parent = ParentKey;
    LoadAOTree(use_root, mask_template_vars, parent, "");
  });
}

void QorvTree::AddInstanceFolder(const std::string &ApplicationKey) {
  passing_over([&] {
    mCurrentNodeClass = mNodeClasses->Item(NC_AOINSTANCE_FOLDER);
    AddNodeToTree(com::Variant(ApplicationKey), com::Variant(forms::tvw_child),
                  com::Variant(ApplicationKey + ao_separator + ao_instances_root + ao_separator + "1"),
                  com::Variant(mCurrentNodeClass->get_Caption()),
                  BuildNodeTag(mCurrentNodeClass, false, Qvapp, "", "", "", "", ""),
                  com::Variant(mCurrentNodeClass->ClosedIcon("")), com::Variant(mCurrentNodeClass->OpenedIcon("")), true);
  });
}

// Checks and connects first, and adds the node only once a session is open. The steps depend on
// their order: Qorv must be settled before its qvbuild.id is looked for, and OpenQvapp must run
// before the session handle is tested. Errors in the steps go to LoaderError. Qvapp is replaced
// before the first check and keeps the new value when the load fails.
void QorvTree::LoadQvappTree(com::Variant &QvappArgument, std::string &parentkey, com::Variant &QvappName,
                             const std::string &AdsPath, const std::string &ServerIPArgument) {
  Qvapp = QvappArgument.is_missing() ? application_from_environment() : com::CStr(QvappArgument);
  LoaderSteps step(*this, {.procedure = application_load_procedure, .resets_pointers = true, .loads_directory = true},
                   &QorvTree::LoaderError);
  // The key the node would take: a copy below another parent has a key of its own and loads.
  const bool at_top = com::Trim(parentkey).empty();
  // The directory /data/app has the key /DATA/APP at the top, and the parent's key, the separator
  // and /DATA/APP below a parent.
  const std::string key = at_top ? com::UCase(Qvapp) : parentkey + application_separator + com::UCase(Qvapp);
  step([&] {
    if (tree().get_Nodes().find(key) != nullptr) throw load_failure(localization::LoadModuleString(module, 1005));
  });
  step([&] {
    if (UseTaskGroups && !mTaskGroupsLoaded) LoadTaskGroups();
  });
  step([&] {
    if (!mFileRoutines->FileExists(Qvapp + "/qvapp.id")) {
      throw load_failure(localization::LoadModuleString(module, 1006, Qvapp));
    }
  });
  step([&] { ConnectServer(); });
  step([&] {
    std::string installation = ReturnQorvPath(nullptr, parentkey);
    // A blank answer leaves the present Qorv in place, and the next step checks that one.
    if (!com::Trim(installation).empty()) put_Qorv(installation);
  });
  step([&] {
    if (!mFileRoutines->FileExists(Qorv + "/qvbuild.id")) {
      throw load_failure(localization::LoadModuleString(module, 1007, Qorv));
    }
  });
  step([&] {
    mQorvObj->put_NumAddedRecords(NumberRecords);
    // The call is given a copy, so nothing it does to its argument can reach Qvapp.
    std::string application = Qvapp;
    mQorvObj->OpenQvapp(application);
    mSessionHandle = mQorvObj->get_GetSession();
  });
  step([&] {
    if (mSessionHandle == 0) {
      throw com::Error(err_no_session, "QorvRecordTree:LoadQvappTree", cdbserver::ErrorDescription(err_no_session));
    }
  });
  if (step.ended()) return;
  forms::Node *added = nullptr;
  step([&] {
    mCurrentNodeClass = mNodeClasses->Item(NC_APPLICATION);
    const std::string name = QvappName.is_missing() ? Qvapp : com::CStr(QvappName);
    const com::Variant tag = BuildNodeTag(mCurrentNodeClass, false, com::Trim(AdsPath).empty() ? name : AdsPath,
                                          "Qvapp", ServerIPArgument, Qvapp, "", name, com::Variant(mViewDomain));
    added = AddNodeToTree(com::Variant(at_top ? "" : parentkey), com::Variant(forms::tvw_child), com::Variant(key),
                          com::Variant(name), tag, com::Variant(mCurrentNodeClass->ClosedIcon(Qvapp)),
                          com::Variant(mCurrentNodeClass->OpenedIcon(Qvapp)), true);
    // No node without an error must also end the load, because the next steps dereference added.
    if (added == nullptr) step.end();
  });
  if (step.ended()) return;
  step([&] { RegisterApplicationNode(*added); });
  step([&] { LoadAOBranch(key); });
  if (!step.ended() && ShowAOInstances) AddInstanceFolder(key);
}

// Fills a node that already stands in the tree, so it makes no duplicate check, opens no session
// and leaves Qvapp as it is. Task groups must be loaded before the last block, which reads their
// captions. A null node is ignored.
void QorvTree::LoadApplicationNode(forms::Node *N) {
  if (N == nullptr) return;
  const std::string key = N->get_Key();
  LoaderSteps step(*this, {.procedure = application_load_procedure, .resets_pointers = true}, &QorvTree::LoaderError);
  step([&] { ConnectServer(); });
  step([&] {
    std::string installation = ReturnQorvPath(nullptr, key);
    if (!com::Trim(installation).empty()) put_Qorv(installation);
  });
  step([&] {
    if (UseTaskGroups && !mTaskGroupsLoaded) LoadTaskGroups();
  });
  step([&] { RegisterApplicationNode(*N); });
  step([&] { LoadAOBranch(key); });
  if (step.ended()) return;
  if (ShowAOInstances) AddInstanceFolder(key);
  passing_over([&] {
    mCurrentNodeClass = mNodeClasses->Item(NC_TASKGROUP);
    // A caption that an earlier group has in another case keeps the earlier group's node as it
    // is: renamed, it would match neither group's tasks.
    std::set<std::string> added;
    // The inner passing_over confines an error to one group, so the remaining groups are still
    // added.
    auto add_group = [&](const std::string &caption, const std::string &icon_name) {
      if (!added.insert(com::UCase(caption)).second) return;
      passing_over([&] {
        AddNodeToTree(com::Variant(key), com::Variant(forms::tvw_child),
                      com::Variant(key + level_separator + com::UCase(caption)), com::Variant(caption),
                      BuildNodeTag(mCurrentNodeClass, false, com::UCase(caption), "", "", "", "", ""),
                      com::Variant(mCurrentNodeClass->ClosedIcon(icon_name)),
                      com::Variant(mCurrentNodeClass->OpenedIcon(icon_name)), true);
      });
    };
    // Entry 0 of the captions is not shown. The default group comes last, with no icon name, and
    // is left out if a listed group already has its caption in any case.
    for (size_t i = 1; i < mTaskGroupCaptions.size(); ++i) add_group(mTaskGroupCaptions[i], mTaskGroupCaptions[i]);
    add_group(mDefaultTaskGroupCaption, "");
  });
}

}  // namespace qorvtree
