// The task level of an application: one node per task definition (AC) the
// application's session lists and the installation does not hide, a table task
// with its domains or a program task that carries the launch text of its
// program.
#include <set>

#include "com/basic.h"
#include "com/late_binding.h"
#include "com/prompt.h"
#include "host/QorvTree.h"
#include "host/passing_over.h"
#include "loader_steps.h"
#include "localization/localization_functions.h"
#include "node_classes.h"
#include "sessions/ErrorCodes.h"
#include "task_launch.h"
#include "task_programs.h"

namespace qorvtree {
namespace {

// The module string shown when TaskProgramPath refuses a program name.
constexpr int32_t msg_program_refused = 1060;
constexpr char graphics_task[] = "GRAPH";

struct TaskRow {
  std::string title, name, command_line;
};

}  // namespace

// The qualified name reaches the free function; an unqualified call would find this member again
// and recurse without end.
std::string QorvTree::ExecSwitchValue(const std::string &ExecString, const std::string &Switch) {
  return qorvtree::ExecSwitchValue(ExecString, Switch);
}

// Works in two halves. The steps up to the task count depend on one another, so the loader gives
// up once step.ended() holds. After that a failure costs one task or one node. The rows are all
// read before the first node is added, so the tree is not touched while definitions are still
// being fetched.
void QorvTree::LoadTasks(forms::Node *N) {
  if (N == nullptr) return;
  const std::string key = N->get_Key(), node_class = NodeClass(N);
  LoaderSteps step(*this, {.procedure = application_load_procedure, .resets_pointers = true}, &QorvTree::LoaderError);
  std::string installation;
  step([&] { installation = ReturnQorvPath(nullptr, key); });
  step([&] { ConnectServer(); });
  step([&] { mQorvObj->put_NumAddedRecords(NumberRecords); });
  // Assigned to the member directly, so the container gets no change notice as it would through
  // put_Qvapp.
  step([&] { Qvapp = ReturnPath(key); });
  // Through the property, so that the hidden-task file and the programs are
  // those of the installation whose tasks the server lists.
  step([&] {
    if (!com::Trim(installation).empty()) put_Qorv(installation);
  });
  step([&] {
    // The server gets a copy, so Qvapp keeps its value whatever the call does to its argument.
    std::string application = Qvapp;
    mQorvObj->OpenQvapp(application);
  });
  step([&] { mSessionHandle = mQorvObj->get_GetSession(); });
  step([&] {
    // A zero handle is raised as an error here so that it takes the same route through LoaderError
    // as a failed call.
    if (mSessionHandle == 0) {
      throw com::Error(err_no_session, "QorvRecordTree:LoadQvappTree", cdbserver::ErrorDescription(err_no_session));
    }
  });
  if (step.ended()) return;
  // Has to follow the put_Qorv step, since the list is read from the directory Qorv names by then.
  // With a blank installation Qorv still holds its earlier value.
  const std::set<std::string> hidden_files = ReadHiddenTasks(Qorv);
  // Stays 0 when the count fails but the loader goes on, and the loop below then does nothing.
  int32_t count = 0;
  step([&] { count = com::CLng(com::call(mTableAccess, "SessNumAc", com::Variant::ref(mSessionHandle))); });
  if (step.ended()) return;

  std::vector<TaskRow> listed;
  for (int32_t i = 0; i < count; ++i) {
    // A task whose definition cannot be read is left out.
    passing_over([&] {
      bool force_refresh = false;
      int32_t ac = mQorvObj->GetACPointer(com::Variant::missing(), com::Variant(i), force_refresh);
      TaskRow row;
      const std::string file_name =
          com::UCase(com::CStr(com::call(mTableAccess, "AcGetFilename", com::Variant::ref(ac))));
      row.name = mFileRoutines->BaseName(file_name);
      // A task can be hidden in two ways: by its full upper-case file name in the file, or by its
      // base name in mHiddenTasks. The assignment after get_Item is reached only when the lookup
      // raises nothing, so a failed lookup leaves the file's answer standing.
      bool hidden = hidden_files.contains(file_name);
      passing_over([&] {
        mHiddenTasks->get_Item(com::Variant(row.name));
        hidden = true;
      });
      // Leaves the lambda, not LoadTasks: the loop goes on with the next task.
      if (hidden) return;
      // The command line loads the definition, whose title comes before the table map's; a
      // hidden task's definition is never read.
      row.command_line = com::CStr(com::call(mTableAccess, "AcGetExecstr", com::Variant::ref(ac)));
      row.title = com::CStr(com::call(mTableAccess, "AcGetTitle", com::Variant::ref(ac)));
      // Without a command line this task has no "-E", so the second loop builds it as a table
      // task.
      if (row.name == graphics_task) row.command_line.clear();
      if (node_class == NC_TASKGROUP) {
        // Below a task group only the tasks of that group are kept, matched by the node's visible
        // text. A task without a caption, or whose lookup fails, counts as one of the default
        // group.
        std::string caption;
        passing_over([&] { caption = com::CStr(mTaskGroupMap->get_Item(com::Variant(row.name))); });
        if (caption.empty()) caption = mDefaultTaskGroupCaption;
        if (caption != N->get_Text()) return;
      }
      listed.push_back(std::move(row));
    });
  }

  bool single_domain = false;
  passing_over([&] {
    // The view domain is kept in the application's tag, which for a task group is one level up. An
    // empty item or a failure leaves single_domain false, and both domains are then shown.
    forms::Node *application = node_class == NC_TASKGROUP ? N->Parent() : N;
    const std::string domain = application != nullptr ? TagItem(*application, tag_view_domain) : "";
    single_domain = !domain.empty() && com::CLng(com::Variant(domain)) != qv::QTSharedAndUser;
  });
  passing_over([&] { mCurrentNodeClass = mNodeClasses->Item(NC_TASK); });
  passing_over([&] { mChildNodeClass = mNodeClasses->Item(NC_DOMAIN); });

  for (const TaskRow &task : listed) {
    const std::string task_key = key + level_separator + task.name;
    if (task.command_line.find("-E") == std::string::npos) {
      passing_over([&] {
        // With one domain the node is marked not loaded and gets a placeholder, to be filled
        // later. With both domains it is marked loaded and gets no placeholder, because its SHARED
        // and USER children are added just below.
        AddNodeToTree(com::Variant(key), com::Variant(forms::tvw_child), com::Variant(task_key),
                      com::Variant(task.title),
                      BuildNodeTag(mCurrentNodeClass, !single_domain, task.name, "", "", "", "", ""),
                      com::Variant(mCurrentNodeClass->ClosedIcon(task.name)),
                      com::Variant(mCurrentNodeClass->OpenedIcon(task.name)), single_domain);
      });
      if (single_domain) continue;
      for (const char *domain : {"SHARED", "USER"}) {
        passing_over([&] {
          AddNodeToTree(
              com::Variant(task_key), com::Variant(forms::tvw_child), com::Variant(task_key + level_separator + domain),
              com::Variant(domain), BuildNodeTag(mChildNodeClass, false, task.name, "", "", "", "", ""),
              com::Variant(mChildNodeClass->ClosedIcon("")), com::Variant(mChildNodeClass->OpenedIcon("")), true);
        });
      }
      continue;
    }
    passing_over([&] {
      const std::string e = ExecSwitchValue(task.command_line, "-E"), a = ExecSwitchValue(task.command_line, "-A");
      const TaskProgram program = TaskProgramPath(Qorv, e, a);
      // A refused name also comes back with an empty path, so the message is followed by the
      // return below. A program that is merely not executable, with no -A value, is dropped
      // without a message.
      if (program.refused) {
        com::prompt::msgbox(localization::LoadModuleString(module, msg_program_refused, program.name),
                            com::prompt::icon_exclamation);
      }
      if (program.path.empty()) return;
      const std::string launch = TaskLaunchText(program.path, a, ExecSwitchValue(task.command_line, "-F"),
                                                ExecSwitchValue(task.command_line, "-S"));
      // The program's path doubles as the key of its icon. The icon is added before the node that
      // names it, and the lookup keeps tasks that share a program from adding it twice.
      if (surface_ && surface_->TreeIcons.get_ListImages().find(program.path) == nullptr) {
        AddTaskIcon(program.path, mQorvObj->get_Qorv());
      }
      AddNodeToTree(com::Variant(key), com::Variant(forms::tvw_child), com::Variant(task_key), com::Variant(task.title),
                    BuildNodeTag(mCurrentNodeClass, false, task.name, "", "", "", "", launch),
                    com::Variant(program.path), com::Variant(program.path));
    });
  }
}

}  // namespace qorvtree
