// The values of an instance's variables before it is generated: stored ones, application
// constants, data files and the user's answers on the property page and in the prompt dialog,
// and the end of a data file that stops the generation.
#include <chrono>
#include <fstream>
#include <functional>
#include <iterator>
#include <utility>

#include "com/array.h"
#include "com/create.h"
#include "com/prompt.h"
#include "instance_services_fixture.h"
#include "interfaces/template_data.h"
#include "promptforms/web_page_form.h"

namespace instancetest {
namespace {

// Settings of a data source: kind, then what a kind needs.
struct Source {
  explicit Source(int32_t k = 0, int32_t s = 0, std::string f = "", std::string from = "")
      : kind(k), scope(s), file(std::move(f)), shared(std::move(from)) {}
  // In the cases below, kind 0 is answered in the prompt dialog, 2 is read from a text file and 5
  // takes an application constant. A scope of 0 leaves the scope of the new settings untouched.
  int32_t kind, scope;
  std::string file, shared;
};

// A test adds variables to the Tank template, scripts the user's answers, calls set() and then
// checks three things: the result, the questions logged and the copies that the node holds.
class InstanceVariables : public InstanceServicesTest {
 protected:
  // make_template gives the template no application, so it is set here, and again wherever a test
  // makes a new template.
  InstanceVariables() { tank_template_->put_Qvapp(app_); }

  // Adds a variable of that name (ID "{<name>}") to the Tank template.
  void variable(const std::string &name, const Source &source = Source(), const std::string &value = "") const {
    auto settings = com::create<qv::ITemplateReplication>("QorvCDBObjects.cTemplateReplication");
    settings->put_Kind(source.kind);
    if (source.scope != 0) settings->put_Scope(source.scope);
    settings->put_FileName(source.file);
    settings->put_UseSameFileAs(source.shared);
    auto presentation = com::create<qv::ITemplatePresentation>("QorvCDBObjects.cTemplatePresentation");
    presentation->put_PromptText("Enter " + name);
    // An empty value is passed as a missing argument, not as an empty string.
    tank_template_->get_Variables()->Add(name, com::Variant("{" + name + "}"),
                                         value.empty() ? com::Variant::missing() : com::Variant(value), settings,
                                         presentation, "");
  }
  static com::Variant list(const std::vector<std::string> &names) {
    // The bounds run from 0 to the number of names, but the names start at 1 and element 0 stays
    // unset. {"F", "A"} gives bounds 0 to 2, with F at 1 and A at 2.
    com::Array array(com::VarType::Variant, {{0, static_cast<int32_t>(names.size())}});
    for (size_t i = 0; i < names.size(); ++i) array.set({static_cast<int32_t>(i + 1)}, com::Variant(names[i]));
    return com::Variant(std::move(array));
  }
  // The value of the node's copy, "<no copy>" when it has none.
  std::string copy(const std::string &name) const {
    // The lookup is by ID, the name in braces, and gives null when the node has no copy. An empty
    // value can thus be told from a missing one.
    com::Ptr<qv::I_AOTVariable> found = tank_->get_Variables()->get_Item(com::Variant("{" + name + "}"));
    return found ? found->get_Value() : "<no copy>";
  }
  bool set(const std::vector<std::string> &names, bool existing = false) {
    // Cleared before each call, so that afterwards it tells only what that call did.
    cancelled_ = false;
    return server_->SetInstanceVariables(tank_, list(names), existing, cancelled_);
  }
  // The two spaces before the name belong to the expected text, which is compared character by
  // character.
  static std::string text_dialog(const std::string &name) {
    return "file open title=\"Please locate the Text File for  " + name +
           " \" filter=\"TXT files (*.txt;*.TXT)|*.txt;*.TXT|All files (*.*)|*.*\" directory=\"\" name=\"\" "
           "extension=\"txt\" flags=0";
  }
  // The dialog's question for those variables.
  static std::string dialog(const std::vector<std::string> &names) {
    // The fields follow the order of the names, each prefixed and still empty: {"B", "A"} gives
    // form frmHTMLDialog AOHTML_B="" AOHTML_A="".
    std::string question = "form frmHTMLDialog";
    for (const std::string &name : names) question += " AOHTML_" + name + "=\"\"";
    return question;
  }

  bool cancelled_ = false;
};

// The arrange functions work through a VariableSources reference, and C++ does not let them reach
// the fixture's protected members that way, even from a test class derived from it. What they need
// is therefore made public here.
class VariableSources : public InstanceVariables {
 public:
  using InstanceVariables::text_dialog;
  using InstanceVariables::variable;
  void sql_row(const std::string &statement) const { sql(statement); }
  // The node's copy of the variable, holding value.
  void give_copy(const std::string &name, const std::string &value) const {
    tank_->LocateVariableFiles(tank_template_->FindVariable(name));
    tank_->LocateVariableFiles(tank_template_->FindVariable(name), com::Variant(value));
  }
  void name_by(const std::string &text) const { tank_template_->put_InstanceBaseName(text); }
  // The variable's file is looked for where its settings say, the user being asked only when it
  // is not there.
  void find_file_first(const std::string &name) const {
    tank_template_->FindVariable(name)->get_DataSource()->put_PromptForFile("0");
  }
  std::string app() const { return app_; }
};

// Each case builds its variables and stored rows, sets the listed ones and tells what was asked
// and what the node's copies hold.
struct SourceCase {
  // Shown with a failed check, to tell which case of the table it was.
  const char *what;
  std::function<void(VariableSources &)> arrange;
  // The order matters: the dialog asks in it.
  std::vector<std::string> listed;
  bool result;
  // The whole prompt log, in order, so an unexpected question fails the case too.
  std::vector<std::string> asked;
  // Only the variables named here are checked; one left out may hold anything.
  std::vector<std::pair<std::string, std::string>> copies;
};

TEST_F(VariableSources, EachVariableTakesItsValueFromItsFirstSource) {
  const SourceCase cases[] = {
      {"a value held is not asked again, whatever the kind",
       [](VariableSources &s) {
         s.variable("A");
         s.variable("F", Source(1));
         s.give_copy("A", "a1");
         s.give_copy("F", "f1");
       },
       {"A", "F"},
       true,
       {},
       {{"A", "a1"}}},
      {"an entered value stored for the object is set and not asked",
       [](VariableSources &s) {
         s.variable("A");
         s.variable("B");
         s.name_by("T{A}");
         // The loop places the node at instance 4, so this row is its own. B has no row and is the
         // only one asked.
         s.sql_row("INSERT INTO TVariableValues VALUES ('{TANK-INSTANCE}', 4, 'A', 'stored', '{A}')");
       },
       {"A", "B"},
       false,
       {"form frmHTMLDialog AOHTML_B=\"\""},
       {{"A", "stored"}}},
      {"a new instance takes the value stored for its number over the one stored by name",
       [](VariableSources &s) {
         s.variable("A");
         s.name_by("T{A}");
         // The row of another instance, 2, competes with the row of the node's own number, 4, and
         // the latter wins.
         s.sql_row("INSERT INTO TVariableValues VALUES ('{TANK-INSTANCE}', 2, 'A', 'by name', '{A}')");
         s.sql_row("INSERT INTO TVariableValues VALUES ('{TANK-INSTANCE}', 4, 'A', 'by number', '{A}')");
       },
       {"A"},
       true,
       {},
       {{"A", "by number"}}},
      {"without stored values every entered value is asked, in list order",
       [](VariableSources &s) {
         // Added as A, B but listed as B, A: the question follows the list.
         s.variable("A");
         s.variable("B");
       },
       {"B", "A"},
       false,
       {"form frmHTMLDialog AOHTML_B=\"\" AOHTML_A=\"\""},
       {}},
      {"an application constant takes its current value",
       [](VariableSources &s) {
         // The variable's own value "old" gives way to the 42 held in the application's
         // definitions.
         s.variable("K", Source(5, 2), "old");
         s.sql_row("INSERT INTO ClassTVariableDefinitions VALUES ('{K}', 'K', '42', '', '', NULL)");
       },
       {"K"},
       true,
       {},
       {{"K", "42"}}},
      {"a variable sharing the file of one not listed brings it in, and is located after the list",
       [](VariableSources &s) {
         // Located at its own turn, F would not find B's file yet and the user would be asked.
         // A row for each of the first instances: the node stands at 4.
         std::ofstream(s.app() + "/APPOBJ/flows.txt") << "1\r\n2\r\n3\r\n4\r\n5\r\n";
         // The node stands at instance 4, so the fourth line is read and both B and F get "4". The
         // result is false only because the dialog for A is declined; the values already located
         // stay on the node.
         s.variable("B", Source(2, 0, s.app() + "/APPOBJ/flows.txt"));
         s.variable("F", Source(2, 0, "", "B"));
         s.variable("A");
         s.find_file_first("B");
         s.find_file_first("F");
       },
       {"F", "A"},
       false,
       {"form frmHTMLDialog AOHTML_A=\"\""},
       {{"B", "4"}, {"F", "4"}}},
      {"a data file that cannot be located stops it",
       [](VariableSources &s) {
         // The path does not exist, so the user is asked for the file. The script holds no answer
         // for a file box, F stays without a file, and the dialog for A is never reached.
         s.variable("F", Source(2, 0, "/nowhere/f.txt"));
         s.variable("A");
       },
       {"F", "A"},
       false,
       {text_dialog("F")},
       {}},
  };
  for (const SourceCase &c : cases) {
    // A new template and a new node keep the variables and copies of one case out of the next. The
    // database is shared by all the cases, so the rows they store are deleted by hand.
    tank_template_ = make_template("Tank");
    tank_template_->put_Qvapp(app_);
    tank_ = tank_tree();
    tank_->put_Instance(4);
    sql("DELETE FROM TVariableValues");
    sql("DELETE FROM ClassTVariableDefinitions WHERE ID = '{K}'");
    c.arrange(*this);
    // The form is answered with 0, which declines it. A case that reaches the dialog therefore
    // returns false, and one that finds every value elsewhere returns true.
    answer({"form frmHTMLDialog 0"});
    EXPECT_EQ(set(c.listed), c.result) << c.what;
    EXPECT_EQ(questions(), c.asked) << c.what;
    for (const auto &[name, value] : c.copies) EXPECT_EQ(copy(name), value) << c.what << ": " << name;
  }
}

TEST_F(InstanceVariables, AnExistingInstanceTakesItsStoredValuesAndRememberedAnswers) {
  variable("A");
  variable("N");
  tank_template_->put_InstanceBaseName("{N}");
  tank_->put_Instance(2);
  sql("INSERT INTO TVariableValues VALUES ('{TANK-INSTANCE}', 2, 'A', 'a2', '{A}')");
  // N is stored for instance 1 only, while the node stands at 2. The base name is "{N}", and the
  // value is still found.
  sql("INSERT INTO TVariableValues VALUES ('{TANK-INSTANCE}', 1, 'N', 'n1', '{N}')");
  // The owner of this remembered answer is a table path, not a variable; the node is expected to
  // have that table afterwards, though nothing here adds it.
  sql("INSERT INTO UserResponses VALUES ('{TANK-INSTANCE}', 'ALARM/SHARED/ALMGRP', 1, '', '', '7')");
  EXPECT_TRUE(set({"A", "N"}, true));
  EXPECT_EQ(copy("A"), "a2");
  // What is stored by name over all instances is added to the instance's own values.
  EXPECT_EQ(copy("N"), "n1");
  EXPECT_TRUE(tank_->TableExists("ALARM/SHARED/ALMGRP"));
  EXPECT_EQ(questions(), std::vector<std::string>{});
}

// Answers EndOfData for the variable Flow only.
class FlowAtItsEnd final : public com::Object<FlowAtItsEnd, qv::IGeneratedValues> {
 public:
  std::string Value(const std::string &, int32_t, const com::Variant &) override { return ""; }
  // Compares the text form of the data source, not the variable's name, so flow has to be filled
  // from the variable's own settings.
  bool EndOfData(const std::string &text_form, int32_t, const com::Variant &) override { return text_form == flow; }
  void Reset() override {}
  std::string flow;
};

TEST_F(InstanceVariables, AVariableAtTheEndOfItsFileStopsTheInstance) {
  variable("Flow", Source(1));
  variable("A");
  com::Ptr<FlowAtItsEnd> values = com::make<FlowAtItsEnd>();
  values->flow = tank_template_->FindVariable("Flow")->get_DataSource()->get_TextForm();
  // Replaces the server's generated values for this node only.
  tank_->putref_GenerateHandle(values);
  answer({"msgbox 1"});
  EXPECT_FALSE(set({"Flow", "A"}));
  // The message is the only question: the dialog for A is not reached once Flow has ended.
  EXPECT_EQ(questions(), std::vector<std::string>{box("Error, Variable Flow in Object Tank is at the End of File",
                                                      com::prompt::ok_only, "TemplateLib")});

  answer({});
  // Suppressing the message changes only what the user sees; the instance is stopped all the same.
  server_->SuppressEOFMessages = true;
  EXPECT_FALSE(set({"Flow", "A"}));
  EXPECT_EQ(questions(), std::vector<std::string>{});
  EXPECT_TRUE(server_->CheckVariablesAtEOF(tank_, com::Variant()));
  // The source still answers that Flow has ended, so the different result below comes from this
  // entry alone: a variable in the pending queue is not counted as ended.
  server_->PendingQueue->Add(com::Variant("Flow"), com::Variant("Flow"));
  EXPECT_FALSE(server_->CheckVariablesAtEOF(tank_, com::Variant()));
}

// The property page's window and control: visible for some turns of the wait, then answered
// with its page's OK or Cancel; or a window that cannot be shown.
class ScriptedPage final : public templatelib::WebPageSurface {
 public:
  void SetElementValue(const std::string &, const std::string &) override {}
  void GetContentSize(int32_t &width, int32_t &height) override { width = height = 0; }
  templatelib::ScreenMetrics screen_metrics() override { return {}; }
  templatelib::Extent frame_size() override { return {}; }
  void OpenPage(std::string &path) override { page_path = path; }
  // Row 1 holds the names and row 2 the values, from column 1 on; row and column 0 stay unset. For
  // {A, a} and {C, c}, cell (1,2) is "C" and cell (2,2) is "c".
  com::Variant GetAnswers(const std::string &prefix) override {
    prefixes.push_back(prefix);
    com::Array array(com::VarType::Variant, {{0, 2}, {0, static_cast<int32_t>(answers.size())}});
    for (int32_t i = 1; i <= static_cast<int32_t>(answers.size()); ++i) {
      array.set({1, i}, com::Variant(answers[i - 1].first));
      array.set({2, i}, com::Variant(answers[i - 1].second));
    }
    return com::Variant(std::move(array));
  }
  void size_page(const templatelib::Extent &, const templatelib::Extent &) override {}
  void fit_page() override {}
  void show_on_top() override {
    // Raised before shown_at is set, so a failing page never counts as shown.
    if (raising) com::raise(5, "ScriptedPage");
    shown_at = std::chrono::steady_clock::now();
  }
  // Each call is one turn of the server's wait. With turns at 3 it answers true three times; the
  // fourth call presses the button and answers false.
  bool visible() override {
    if (turns > 0) {
      --turns;
      return true;
    }
    // The button is pressed before false is returned, so the form has its answer by the time the
    // wait ends.
    if (ok) form.PageOK();
    else form.PageCancel();
    return false;
  }
  void unload() override { ++unloads; }

  templatelib::WebPageForm form{*this};
  int32_t turns = 0, unloads = 0;
  bool ok = false, raising = false;
  std::string page_path;
  std::vector<std::pair<std::string, std::string>> answers;
  std::vector<std::string> prefixes;
  std::chrono::steady_clock::time_point shown_at;
};

TEST_F(InstanceVariables, ThePropertyPageIsWaitedForAndLeavesTheDialogWhatItDidNotAnswer) {
  for (const char *name : {"A", "B", "C"}) variable(name);
  std::ofstream(app_ + "/APPOBJ/Tank.htm") << "<html></html>";
  ScriptedPage page;
  server_->PageDialog = &page.form;
  page.turns = 3;
  page.ok = true;
  // B is left out, which makes it the one variable that the dialog has to ask.
  page.answers = {{"A", "a"}, {"C", "c"}};
  answer({"form frmHTMLDialog 1 AOHTML_B=b"});
  EXPECT_TRUE(set({"A", "B", "C"}));
  // Three visible turns have to last 30 ms or more, so the wait pauses about 10 ms a turn instead
  // of spinning.
  EXPECT_GE(std::chrono::steady_clock::now() - page.shown_at, std::chrono::milliseconds(30));
  EXPECT_EQ(page.prefixes, std::vector<std::string>{"AOHTML_"});
  EXPECT_EQ(page.page_path, server_->PropertyPagePath(app_, tank_template_, ""));
  EXPECT_EQ(questions(), std::vector<std::string>{dialog({"B"})});
  // The "a" and "c" come from the page and the "b" from the dialog.
  EXPECT_EQ(copy("A") + copy("B") + copy("C"), "abc");
  EXPECT_EQ(page.unloads, 1);

  // Closed without OK: cancelled, and no dialog.
  tank_ = tank_tree();
  // No turns are left from the first run, so the page is cancelled at the first look.
  page.ok = false;
  answer({});
  EXPECT_FALSE(set({"A", "B", "C"}));
  EXPECT_TRUE(cancelled_);
  EXPECT_EQ(questions(), std::vector<std::string>{});
  EXPECT_EQ(page.unloads, 2);

  // A page that fails: not cancelled.
  tank_ = tank_tree();
  page.raising = true;
  EXPECT_FALSE(set({"A", "B", "C"}));
  EXPECT_FALSE(cancelled_);
  // The page is unloaded after a failure as well, once for each of the three calls.
  EXPECT_EQ(page.unloads, 3);
}

TEST_F(InstanceVariables, ConvertingAnArrayTouchesNeitherRowNorColumnZero) {
  com::Array cells(com::VarType::Variant, {{0, 2}, {0, 3}});
  for (int32_t i = 0; i <= 2; ++i) {
    // Every cell starts as null, so a cell that was converted can be told from one left alone.
    for (int32_t j = 0; j <= 3; ++j) cells.set({i, j}, com::Variant::null());
  }
  com::Variant array(std::move(cells));
  // The result is empty because the array passed in is itself changed.
  EXPECT_TRUE(server_->ConvertArrayStrings(array).is_empty());
  int32_t converted = 0;
  for (int32_t i = 0; i <= 2; ++i) {
    for (int32_t j = 0; j <= 3; ++j) {
      const bool inside = i >= 1 && j >= 1;
      EXPECT_EQ(array.array().get({i, j}).is_null(), !inside) << i << "," << j;
      // A converted null becomes an empty string.
      if (inside && com::CStr(array.array().get({i, j})).empty()) ++converted;
    }
  }
  // Rows 1 and 2 by columns 1 to 3 make 6 of the 12 cells.
  EXPECT_EQ(converted, 6);
}


// The variable values' writer opens the file as it stands, where the generated files' writer makes
// the folders that a template names first.
TEST_F(InstanceVariables, TheValuesFileIsReplacedByTheTextAndALineEndInAFolderThatExists) {
  // Binary mode keeps the line end as the two characters written, so it can be compared exactly.
  const auto contents = [](const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  };
  const std::string file = app_ + "/SHARED/values.txt";
  // The old text is the longer one, so any remainder of it would show if the file were overwritten
  // without being cut.
  std::ofstream(file, std::ios::binary) << "old contents, longer than the new";
  // The single byte E9 has to arrive as one byte, not as a UTF-8 pair.
  server_->WriteFileText(file, "a\xE9");
  EXPECT_EQ(contents(file), "a\xE9\r\n");

  // With the folder absent, the call returns without raising an error and leaves nothing behind,
  // not even the folder.
  server_->WriteFileText(app_ + "/SHARED/new/values.txt", "a");
  EXPECT_FALSE(std::filesystem::exists(app_ + "/SHARED/new"));
  EXPECT_TRUE(server_->WriteTextFile(app_ + "/SHARED/new/values.txt", "a"));
  EXPECT_EQ(contents(app_ + "/SHARED/new/values.txt"), "a\r\n");
}

}  // namespace
}  // namespace instancetest
