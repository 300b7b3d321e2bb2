// The tasks of an application: the task definitions the server's session lists,
// less those the installation hides, as table tasks with their domains or
// program tasks with their launch text and icon; fixture definitions are added
// to copies of the sample installation.
#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "application_copy.h"
#include "com/basic.h"
#include "content/node_classes.h"
#include "forms/application.h"
#include "forms/form.h"

namespace {

using namespace qorvtree;

// Loads an application from a copied installation and checks which task nodes appear and what they
// carry. The helpers append to the table map and write definitions, programs and the hidden list
// into the copy; load_tasks then opens the application and lists its tasks, and the tests read
// back texts, children, tags, images and the log. Files must be written before the tasks are
// listed, and a test that changes them afterwards clears the application's children and calls
// LoadTasks again.
class TaskLoading : public treetest::ApplicationCopy {
 protected:
  void SetUp() override {
    ApplicationCopy::SetUp();
    // Task nodes must lie directly below the application, because tasks() looks at its direct
    // children only.
    bool groups_off = false;
    tree_->put_UseTaskGroups(groups_off);
    // std::ofstream makes no directories, so without this the programs and the icon written later
    // would be missing without any error.
    std::filesystem::create_directories(install_ + "/bin");
  }
  static void write(const std::string &path, const std::string &text) { std::ofstream(path, std::ios::binary) << text; }
  // An AC of the table map (after those there), with its definition file when
  // definition is not empty.
  void add_ac(const std::string &file, const std::string &task, const std::string &definition) {
    // Without a definition file the task shows the map's title, "Map title".
    if (!definition.empty()) write(install_ + "/ac/" + file, definition);
    std::ofstream(install_ + "/ac/ac2ct.map", std::ios::app)
        << "\nAC \"" << file << "\"\nBEGIN\n\tTASK \"" << task << "\"\n\tTITLE \"Map title\"\n\tCT \"RUN\"\nEND\n";
  }
  // The task name is the file's stem in upper case, so run.ac gives RUN. The title in the
  // definition takes the place of the map's. execute holds three quoted operands: program, A mark
  // and argument pattern.
  void add_program_ac(const std::string &file, const std::string &title, const std::string &execute) {
    const std::string task = com::UCase(std::filesystem::path(file).stem().string());
    add_ac(file, task,
           "task \"" + task + "\", \"" + title + "\"\nct \"RUN\", \"\", \"Run\"\nedit execute " + execute + "\nend\n");
  }
  // The stream creates a file without execute permission, so the mode is set afterwards.
  static void add_program(const std::string &path) {
    write(path, "#!/bin/sh\n");
    ::chmod(path.c_str(), 0755);
  }
  // The application loaded at the top level, its tasks listed.
  forms::Node &load_tasks() {
    // Node keys are in upper case, while load takes the path as it is. The application must have
    // loaded, as the node found is dereferenced unchecked.
    load(app_);
    forms::Node *application = nodes().find(com::UCase(app_));
    tree_->LoadTasks(application);
    return *application;
  }
  // The application also has the Instances and Templates folders as children, so the class tag
  // picks out the tasks.
  std::vector<std::string> tasks(const forms::Node &application) {
    std::vector<std::string> texts;
    for (forms::Node *child = application.Child(); child != nullptr; child = child->Next()) {
      if (tree_->TagItem(*child, tag_class) == NC_TASK) texts.push_back(child->get_Text());
    }
    return texts;
  }
  // Only the application's part is put in upper case; the task must be given that way.
  std::string task_key(const std::string &task) { return com::UCase(app_) + "/" + task; }
};

TEST_F(TaskLoading, HiddenTasksNeverShowAndTheViewDomainDecidesTheDomainLevels) {
  for (const char *file : {"Object.AC", "TYPE.ac", "xref.ac", "Domain.ac", "GLOBAL.AC", "gclasses.ac", "GConfig.ac",
                           "uclasses.AC", "Ndisp.ac"}) {
    add_ac(file, com::UCase(std::filesystem::path(file).stem().string()), "");
  }
  add_ac("extra.ac", "EXTRA", "");
  // Covers blanks around a name, both line endings, an empty line and a name that matches no task.
  // Only Data Logging disappears because of it.
  write(install_ + "/ac/thidden", "  LOGGING.AC  \r\n\r\nnomatch.ac\n");
  forms::Node &application = load_tasks();
  EXPECT_EQ("", environment_.log());
  EXPECT_EQ((std::vector<std::string>{"Alarms", "Scaling and Deadband", "Math and Logic", "Math and Logic Variables",
                                      "Math and Logic Triggers", "Map title"}),
            tasks(application))
      << "object, type, xref, domain and the fixture's hidden names in any "
         "case, and LOGGING.AC by the file";
  // A single-domain view: each task waits for its tables.
  EXPECT_EQ(std::vector<std::string>{task_key("ALARM") + "/PlaceHolder"}, children(task_key("ALARM")));
  EXPECT_EQ("False", item(task_key("ALARM"), tag_loaded));
  EXPECT_EQ("ALARM", item(task_key("ALARM"), tag_identifier));
  EXPECT_EQ(NC_TASK, item(task_key("ALARM"), tag_class));
  EXPECT_EQ(app_, tree_->get_Qvapp());

  // The domain levels are built while the tasks load, so a changed view shows only after the old
  // nodes are cleared and LoadTasks has run again.
  tree_->ClearChildNodes(&application, false);
  tree_->SetNodeViewDomain(application, qv::QTSharedAndUser);
  tree_->LoadTasks(&application);
  for (const char *task : {"ALARM", "SCALING", "MATHLOGIC", "EXTRA"}) {
    EXPECT_EQ((std::vector<std::string>{task_key(task) + "/SHARED", task_key(task) + "/USER"}),
              children(task_key(task)));
    // Loaded already, since its two domain nodes are final; the placeholder has moved one level
    // down, below each domain.
    EXPECT_EQ("True", item(task_key(task), tag_loaded));
    for (const char *domain : {"/SHARED", "/USER"}) {
      const std::string key = task_key(task) + domain;
      EXPECT_EQ(std::vector<std::string>{key + "/PlaceHolder"}, children(key));
      EXPECT_EQ(NC_DOMAIN, item(key, tag_class));
      // A domain node carries its task's identifier, not a name of its own.
      EXPECT_EQ(task, item(key, tag_identifier));
    }
  }

  // An empty line hides nothing; hiding every task leaves the application
  // without one.
  write(install_ + "/ac/thidden", "\n");
  tree_->ClearChildNodes(&application, false);
  tree_->LoadTasks(&application);
  // The six tasks of the sample, Data Logging among them again, and EXTRA. The names hidden
  // without the file stay hidden.
  EXPECT_EQ(7u, tasks(application).size());
  write(install_ + "/ac/thidden", "alarm.ac\nlogging.ac\nscaling.ac\nmathlogic.ac\nrxiv.ac\nrxit.ac\nextra.ac\n");
  tree_->ClearChildNodes(&application, false);
  tree_->LoadTasks(&application);
  // No child at all: clearing also removed the Instances and Templates folders, and LoadTasks puts
  // back only tasks.
  EXPECT_EQ(std::vector<std::string>{}, children(com::UCase(app_)));
  EXPECT_EQ("", environment_.log());
}

TEST_F(TaskLoading, ProgramTasksRunOnlyProgramsOfTheInstallationsBinDirectory) {
  // Of these eight, run, again, local and graph show. onpath and nowhere have no program in bin
  // and no A mark, so they drop out silently; up and abs name a path and are refused with a
  // message.
  add_program_ac("run.ac", "Run", R"("tedit", "A", "%s.dat")");
  add_program_ac("again.ac", "Run again", R"("tedit", "A", "")");
  add_program_ac("local.ac", "Local", R"("tlocal", "", "%s.dat")");
  add_program_ac("onpath.ac", "On the path", R"("tpath", "", "")");
  add_program_ac("nowhere.ac", "Nowhere", R"("tnone", "", "")");
  add_program_ac("up.ac", "Up", R"("../tedit", "A", "")");
  add_program_ac("abs.ac", "Absolute", R"("/usr/bin/tedit", "A", "")");
  add_program_ac("graph.ac", "Graphics", R"("tedit", "A", "")");
  add_program(install_ + "/bin/tedit");
  add_program(install_ + "/bin/tlocal");
  std::filesystem::create_directories(copy_.path() + "/path");
  add_program(copy_.path() + "/path/tpath");
  // Puts tpath within reach of a PATH search, so that its task's absence shows that only bin
  // counts.
  const std::string path = copy_.path() + "/path:" + (std::getenv("PATH") ? std::getenv("PATH") : "");
  treetest::ScopedVariable search_path("PATH", path.c_str());
  // The length is given because the text begins with a NUL, at which a plain C string would end.
  write(install_ + "/bin/qvcm.ico", std::string("\0\0\1\0fallback", 12));
  treetest::ScopedVariable display("QT_QPA_PLATFORM", "offscreen");
  // Taken before loading, so that the difference counts only the images this load adds.
  const int32_t images = tree_->tree_surface()->TreeIcons.get_ListImages().Count();

  forms::Node &application = load_tasks();
  EXPECT_EQ((std::vector<std::string>{"Alarms", "Data Logging", "Scaling and Deadband", "Math and Logic",
                                      "Math and Logic Variables", "Math and Logic Triggers", "Run", "Run again",
                                      "Local", "Graphics"}),
            tasks(application));
  const std::string tedit = install_ + "/bin/tedit", tlocal = install_ + "/bin/tlocal";
  // The length counts both NULs: 1 + 7 for "$%s.dat" + 1 + 2 for "-A" makes 11.
  EXPECT_EQ(tedit + std::string("\0$%s.dat\0-A", 11), item(task_key("RUN"), tag_display_name));
  EXPECT_EQ(tedit + std::string("\0\0-A", 4), item(task_key("AGAIN"), tag_display_name));
  // Without the A mark the last part is a single blank, not empty.
  EXPECT_EQ(tlocal + std::string("\0$%s.dat\0 ", 10), item(task_key("LOCAL"), tag_display_name));
  EXPECT_EQ(std::vector<std::string>{}, children(task_key("RUN"))) << "a program task is a leaf";
  EXPECT_EQ("", item(task_key("GRAPH"), tag_display_name)) << "the graphics task runs no program";
  EXPECT_EQ(std::vector<std::string>{task_key("GRAPH") + "/PlaceHolder"}, children(task_key("GRAPH")));

  // Each program's icon once, the desktop's, in place of the fallback picture.
  forms::ListImages &list = tree_->tree_surface()->TreeIcons.get_ListImages();
  // Two more, not three: RUN and AGAIN share tedit's image, whose key is the program's path, and
  // tlocal has the other.
  EXPECT_EQ(images + 2, list.Count());
  ASSERT_NE(nullptr, list.find(tedit));
  // The PNG signature tells the desktop's icon from the bytes written to qvcm.ico above.
  EXPECT_EQ(0, list.find(tedit)->picture().bytes.compare(0, 4, "\x89PNG"));
  EXPECT_EQ(tedit, com::CStr(nodes().find(task_key("RUN"))->get_Image()));

  // Names that are no bare names are refused and told; nothing else is.
  const std::string log = environment_.log();
  for (const char *refused : {"../tedit", "/usr/bin/tedit"}) {
    EXPECT_NE(std::string::npos, log.find("Shell Action: Program  " + std::string(refused) +
                                          "  is not in the installation's bin directory\" style=48"))
        << log;
  }
  // One line for each refused name, so the programs that were merely not found left no message.
  EXPECT_EQ(2, std::count(log.begin(), log.end(), '\n')) << log;
}

// No qvcm.ico is written here, so there is no fallback picture either; the task must still get its
// node.
TEST_F(TaskLoading, AProgramWithoutAnIconShowsNoneAndSaysNothing) {
  add_program_ac("run.ac", "Run", R"("tedit", "A", "%s.dat")");
  add_program(install_ + "/bin/tedit");
  treetest::ScopedVariable display("QT_QPA_PLATFORM", "offscreen");
  const int32_t images = tree_->tree_surface()->TreeIcons.get_ListImages().Count();
  load_tasks();
  EXPECT_EQ("", environment_.log());
  ASSERT_NE(nullptr, nodes().find(task_key("RUN")));
  EXPECT_EQ(images, tree_->tree_surface()->TreeIcons.get_ListImages().Count())
      << "without the installation's qvcm.ico no image is made";
}

TEST_F(TaskLoading, TheSampleShowsItsTasksBelowTheApplication) {
  treetest::ScopedVariable display("QT_QPA_PLATFORM", std::getenv("DISPLAY") ? "xcb" : "offscreen");
  forms::Node &application = load_tasks();
  application.put_Expanded(true);
  std::string listing;
  for (forms::Node *child = application.Child(); child != nullptr; child = child->Next()) {
    // The count at the end of each line is 1 for every task: its placeholder.
    listing += child->get_Text() + " [" + tree_->TagItem(*child, tag_class) + "] " +
               std::to_string(child->Children()) + "\n";
  }
  EXPECT_EQ(
      "Instances [NC_AOINSTANCE_FOLDER] 1\nTemplates [NC_AO_ROOT] 4\nAlarms [NC_TASK] 1\nData Logging [NC_TASK] 1\n"
      "Scaling and Deadband [NC_TASK] 1\nMath and Logic [NC_TASK] 1\nMath and Logic Variables [NC_TASK] 1\n"
      "Math and Logic Triggers [NC_TASK] 1\n",
      listing);
  forms::Form &window = site_.form();
  window.Move(0, 0, 6000, 3600);
  window.Show();
  // Gives the tree the form's whole inner area before the picture is taken; DoEvents then handles
  // what is still pending.
  tree_->surface()->user_resize(window.get_ScaleWidth(), window.get_ScaleHeight());
  forms::DoEvents();
  EXPECT_TRUE(forms::save_picture(window, QV_TREE_TASKS_PICTURE));
}

}  // namespace
