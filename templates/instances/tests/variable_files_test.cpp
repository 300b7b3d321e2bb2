// A node's copies of its template's variables, and how the data file of a text-file or
// spreadsheet variable is found: where the variable keeps it, in a remembered answer, through
// the variable it shares the file of, or by asking the user.
#include <unistd.h>

#include <fstream>

#include "com/prompt.h"
#include "instance_services_fixture.h"
#include "model/AOTVariable.h"

namespace instancetest {
namespace {

// The kinds of source that a template variable takes its values from.
namespace source {
constexpr int32_t entered = 0, series = 1, text_file = 2, spreadsheet = 3, query = 4, constant = 5, function = 6;
}  // namespace source
constexpr int32_t ok_box = com::prompt::ok_only;
constexpr int32_t yes_no_question = com::prompt::yes_no | com::prompt::icon_question;

// The tests build a template variable, call LocateVariableFiles on a node and then compare three
// things: the node's copy of the variable, the dialogs that were shown and the rows of remembered
// answers.
class VariableFiles : public InstanceServicesTest {
 protected:
  // A variable of that kind, ID "{<name>}", with its file settings.
  static com::Ptr<qv::I_AOTVariable> variable(const std::string &name, int32_t kind, const std::string &file = "",
                                              const std::string &prompt_for_file = "0",
                                              const std::string &same_file_as = "") {
    com::Ptr<templatelib::AOTVariable> made = com::make<templatelib::AOTVariable>();
    made->put_Name(name);
    made->put_ID("{" + name + "}");
    made->put_VariableDataSource(kind);
    // The settings are written through the object that get_DataSource returns, and later reads
    // from the variable see them, so nothing has to be put back.
    com::Ptr<qv::ITemplateReplication> source = made->get_DataSource();
    source->put_FileName(file);
    source->put_PromptForFile(prompt_for_file);
    source->put_UseSameFileAs(same_file_as);
    return made;
  }
  // A file of three lines in the test's directory.
  std::string data_file(const std::string &name) const {
    const std::string path = dir_ / name;
    // The temporary stream is closed at the end of this statement, so the lines are on disk before
    // the path is used.
    std::ofstream(path) << "T1\r\nT2\r\nT3\r\n";
    return path;
  }
  // Looks the copy up by the template variable's ID. The result is null while the node has no
  // copy, for example after a cancelled dialog.
  com::Ptr<qv::I_AOTVariable> copy_of(const com::Ptr<qv::I_AOTVariable> &TV) const {
    return tank_->get_Variables()->get_Item(com::Variant(TV->get_ID()));
  }
  // Needs an existing copy, since the lookup's result is dereferenced unchecked.
  std::string copy_file(const com::Ptr<qv::I_AOTVariable> &TV) const {
    return copy_of(TV)->get_DataSource()->get_FileName();
  }
  // Builds the text under which a file dialog is recorded. For "txt" the filter becomes "TXT files
  // (*.txt;*.TXT)|*.txt;*.TXT|All files (*.*)|*.*".
  static std::string file_dialog(const std::string &title, const std::string &extension) {
    std::string upper = extension;
    // Plain ASCII arithmetic, so the extension may hold lower-case letters only; a digit would
    // turn into another character.
    for (char &c : upper) c = static_cast<char>(c - 'a' + 'A');
    const std::string patterns = "*." + extension + ";*." + upper;
    return "file open title=\"" + title + "\" filter=\"" + upper + " files (" + patterns + ")|" + patterns +
           "|All files (*.*)|*.*\" directory=\"\" name=\"\" extension=\"" + extension + "\" flags=0";
  }
  static std::string text_dialog() { return file_dialog("Please locate the Text File for  Tank ", "txt"); }
  static std::string not_found_box(const std::string &file) {
    return box("Error, File  " + file + "  not Found for  Tank ", ok_box);
  }
  static std::string permanent_question() {
    return box("Would you like to permanently update Template Variable  Tank ", yes_no_question);
  }
};

TEST_F(VariableFiles, AStoredFileThatIsThereIsTakenWithoutAQuestion) {
  const std::string data = data_file("data.txt");
  com::Ptr<qv::I_AOTVariable> tank = variable("Tank", source::text_file, data);
  EXPECT_TRUE(tank_->LocateVariableFiles(tank));
  EXPECT_EQ(copy_file(tank), data);
  // Locating the file reads no line from it, so the copy's value is still empty.
  EXPECT_EQ(copy_of(tank)->get_Value(), "");
  EXPECT_EQ(questions(), std::vector<std::string>{});
  EXPECT_EQ(responses(), Rows{});
}

TEST_F(VariableFiles, PromptForFileAsksAlthoughTheStoredFileIsThere) {
  const std::string stored = data_file("stored.txt"), chosen = data_file("chosen.txt");
  const struct {
    const char *prompt_for_file;
    bool asks;
  } cases[] = {{"1", true}, {"1.0", true}, {"", true}, {"0", false}, {"2", false}};
  // "1", "1.0" and an empty setting ask; "0" and "2" take the stored file when it exists. Each
  // case gets a new tree, because an answer kept on the node would silence the next case.
  for (const auto &c : cases) {
    com::Ptr<templatelib::AOIObject> tank = tank_tree();
    answer({"file " + chosen});
    com::Ptr<qv::I_AOTVariable> tv = variable("Tank", source::text_file, stored, c.prompt_for_file);
    EXPECT_TRUE(tank->LocateVariableFiles(tv)) << c.prompt_for_file;
    // The chosen file is also written to the template variable in memory, not only to the node's
    // copy. Tests that use one variable twice therefore have to reset its file name.
    EXPECT_EQ(tv->get_DataSource()->get_FileName(), c.asks ? chosen : stored) << c.prompt_for_file;
    EXPECT_EQ(questions(), c.asks ? std::vector<std::string>{text_dialog()} : std::vector<std::string>{})
        << c.prompt_for_file;
  }
  // The dialog's answer is remembered for the instance, without the question to keep it.
  EXPECT_EQ(responses(), Rows{std::string(tank_instance) + "|{Tank}|0|" + chosen + "||"});

  // With an answer remembered on the tree, nothing is asked.
  tank_->AddFileResponse("{Tank}", qv::AOUserResponseFile, chosen, com::Variant(""));
  // Starts a new record of questions with no answers waiting, so the empty list below covers this
  // call alone.
  answer({});
  com::Ptr<qv::I_AOTVariable> tv = variable("Tank", source::text_file, stored, "1");
  EXPECT_TRUE(tank_->LocateVariableFiles(tv));
  EXPECT_EQ(copy_file(tv), chosen);
  EXPECT_EQ(questions(), std::vector<std::string>{});
}

TEST_F(VariableFiles, AMissingFileTakesTheRememberedAnswer) {
  const std::string answer = data_file("answer.txt");
  // The row is remembered with "old" in its last two arguments, and the answer is also put on the
  // node's tree. After the file is located those two fields are empty.
  server_->RememberUserResponse(app_, tank_instance, "{Tank}", qv::AOUserResponseFile, answer, "old", "old");
  tank_->AddFileResponse("{Tank}", qv::AOUserResponseFile, answer, com::Variant(""));
  com::Ptr<qv::I_AOTVariable> tv = variable("Tank", source::text_file, "data.txt");
  EXPECT_TRUE(tank_->LocateVariableFiles(tv));
  EXPECT_EQ(copy_file(tv), answer);
  EXPECT_EQ(questions(), std::vector<std::string>{});
  EXPECT_EQ(responses(), Rows{std::string(tank_instance) + "|{Tank}|0|" + answer + "||"});
}

TEST_F(VariableFiles, AMissingFileIsAskedForAndMayBecomeTheVariablesOwn) {
  const std::string chosen = data_file("chosen.txt");
  com::Ptr<qv::I_AOTVariable> tv = variable("Tank", source::text_file, "data.txt", "2");
  // The variable needs a stored row, because the test later reads back through FindTVariable
  // whether the permanent update happened.
  server_->AddTVariableToDatabase(app_, "{Tank}", "Tank", "", tv->get_DataSource()->get_TextForm(), "", "");

  answer({"file"});  // cancelled
  // Cancelling leaves no trace: the result is False, the node gets no copy and no answer is
  // remembered.
  EXPECT_FALSE(tank_->LocateVariableFiles(tv));
  EXPECT_EQ(copy_of(tv), nullptr);
  EXPECT_EQ(responses(), Rows{});
  EXPECT_EQ(questions(), (std::vector<std::string>{not_found_box("data.txt"), text_dialog()}));

  // The numbers are the usual message box results: 1 is OK, 6 is Yes and 7 is No. With No the file
  // is remembered for this instance, and the stored variable keeps its PromptForFile of "2".
  answer({"msgbox 1", "file " + chosen, "msgbox 7"});  // No
  EXPECT_TRUE(tank_->LocateVariableFiles(tv));
  EXPECT_EQ(copy_file(tv), chosen);
  EXPECT_EQ(questions(), (std::vector<std::string>{not_found_box("data.txt"), text_dialog(), permanent_question()}));
  EXPECT_EQ(server_->FindTVariable(app_, "{Tank}", "")->get_DataSource()->get_PromptForFile(), "2");
  EXPECT_EQ(responses(), Rows{std::string(tank_instance) + "|{Tank}|0|" + chosen + "||"});

  // A second round needs a tree without the first answer. The variable's file name is put back as
  // well, since the chosen file exists and would be taken without a question.
  com::Ptr<templatelib::AOIObject> again = tank_tree();
  tv->get_DataSource()->put_FileName("data.txt");
  tv->get_DataSource()->put_UseSameFileAs("Other");
  tv->get_DataSource()->put_PromptForFile("2");
  answer({"msgbox 1", "file " + chosen, "msgbox 6"});  // Yes
  EXPECT_TRUE(again->LocateVariableFiles(tv));
  com::Ptr<qv::ITemplateReplication> stored = server_->FindTVariable(app_, "{Tank}", "")->get_DataSource();
  // Yes stores the chosen file and also clears the sharing and sets PromptForFile to "0", so that
  // the stored file is used directly the next time.
  EXPECT_EQ(stored->get_PromptForFile(), "0");
  EXPECT_EQ(stored->get_UseSameFileAs(), "");
  EXPECT_EQ(stored->get_FileName(), chosen);
}

TEST_F(VariableFiles, ASharedFileComesFromTheVariableThatHasIt) {
  const std::string b_file = data_file("b.txt"), chosen = data_file("chosen.txt");
  com::Ptr<qv::I_AOTVariable> b = variable("B", source::text_file, b_file);
  // B has to be on the node before the other variable is located, because its file is looked up
  // there by the name "B".
  tank_->get_Variables()->AddVariable(b);
  com::Ptr<qv::I_AOTVariable> tv = variable("Tank", source::text_file, "", "0", "B");
  EXPECT_TRUE(tank_->LocateVariableFiles(tv));
  EXPECT_EQ(copy_file(tv), b_file);
  EXPECT_EQ(questions(), std::vector<std::string>{});

  // B's file is gone: the user is asked, and the choice is B's, under B's ID when the
  // application knows B and under the variable's own otherwise.
  const struct {
    bool known;
    std::string row;
  } cases[] = {{false, "|{Tank}|0|" + chosen + "|Tank|"}, {true, "|{B-ID}|0|" + chosen + "|B|"}};
  // The stored B has the ID "{B-ID}" while the node's B has "{B}", so the second row shows that
  // the ID comes from the application's database. The unknown case must run first, as the row
  // added for the known case stays.
  for (const auto &c : cases) {
    if (c.known) server_->AddTVariableToDatabase(app_, "{B-ID}", "B", "", b->get_DataSource()->get_TextForm(), "", "");
    // The two cases remember under different IDs, so the first row would otherwise still be there
    // in the second case.
    sql("DELETE FROM UserResponses");
    answer({"msgbox 1", "file " + chosen, "msgbox 7"});
    com::Ptr<templatelib::AOIObject> tank = tank_tree();
    com::Ptr<qv::I_AOTVariable> missing_b = variable("B", source::text_file, dir_ / "gone.txt");
    tank->get_Variables()->AddVariable(missing_b);
    // The previous pass left the chosen file here. Emptied, the variable depends on B again.
    tv->get_DataSource()->put_FileName("");
    EXPECT_TRUE(tank->LocateVariableFiles(tv));
    EXPECT_EQ(tv->get_DataSource()->get_FileName(), chosen);
    // The choice is recorded on the tree under B's name, where other variables that share B's file
    // can find it.
    EXPECT_EQ(tank->ReturnLocatedFile("B"), chosen);
    EXPECT_EQ(questions(), (std::vector<std::string>{
                               box("Error, File  " + (dir_ / "gone.txt") + " , inherited from Variable  B  not Found for  Tank ",
                                   ok_box),
                               text_dialog(), permanent_question()}));
    EXPECT_EQ(responses(), Rows{tank_instance + c.row}) << c.known;
  }
}

TEST_F(VariableFiles, ARelativeSpreadsheetIsTakenInTheApplicationsAppObjDirectory) {
  // The file on disk is in upper case and the setting in lower case, yet no question is asked. The
  // copy gets the full path built with the setting's spelling, while the template variable keeps
  // its relative name.
  std::ofstream(app_ + "/APPOBJ/PLANT.XLS") << "x";
  const std::string before = std::filesystem::current_path();
  com::Ptr<qv::I_AOTVariable> tv = variable("Tank", source::spreadsheet, "plant.xls");
  EXPECT_TRUE(tank_->LocateVariableFiles(tv));
  EXPECT_EQ(questions(), std::vector<std::string>{});
  EXPECT_EQ(copy_file(tv), app_ + "/appobj/plant.xls");
  EXPECT_EQ(tv->get_DataSource()->get_FileName(), "plant.xls");
  // The current directory belongs to the whole process, so a search that changed it must put it
  // back.
  EXPECT_EQ(std::string(std::filesystem::current_path()), before);

  com::Ptr<qv::I_AOTVariable> missing = variable("Tank", source::spreadsheet, "other.xls");
  answer({"msgbox 1", "file"});
  EXPECT_FALSE(tank_tree()->LocateVariableFiles(missing));
  EXPECT_EQ(questions(), (std::vector<std::string>{not_found_box("other.xls"),
                                                   file_dialog("Please locate the Excel Spreadsheet for  Tank ", "xls")}));
}

TEST_F(VariableFiles, EachKindGetsItsCopy) {
  const struct {
    int32_t kind;
    bool copied;
    std::string value;
  } cases[] = {{source::entered, true, "given"}, {source::constant, true, "given"}, {source::series, true, ""},
               {source::query, true, ""},        {source::function, true, ""},      {9, false, ""}};
  // Entered values take the value passed in; series, query and function copies stay empty. The
  // unlisted kind 9 still returns True but makes no copy.
  for (const auto &c : cases) {
    com::Ptr<templatelib::AOIObject> tank = tank_tree();
    com::Ptr<qv::I_AOTVariable> tv = variable("V", c.kind);
    // A constant's copy takes its value from the settings, so the instance services give the
    // template's variable the value first.
    if (c.kind == source::constant) tv->put_Value("given");
    EXPECT_TRUE(tank->LocateVariableFiles(tv, com::Variant("given"))) << c.kind;
    com::Ptr<qv::I_AOTVariable> copy = tank->get_Variables()->get_Item(com::Variant("{V}"));
    // Stops the test when a copy is missing or unexpected, and the check below skips the null one
    // of kind 9.
    ASSERT_EQ(copy != nullptr, c.copied) << c.kind;
    if (copy) {
      EXPECT_EQ(copy->get_Value(), c.value) << c.kind;
    }
  }
  // A function has no data: its instance is at the end of it at once.
  com::Ptr<qv::I_AOTVariable> fn = variable("Fn", source::function);
  EXPECT_TRUE(tank_->LocateVariableFiles(fn));
  EXPECT_TRUE(tank_->IsVarEOF(nullptr, "Fn"));
}

TEST_F(VariableFiles, AGivenValueChangesOnlyTheCopy) {
  const std::string data = data_file("data.txt");
  for (int32_t kind : {source::entered, source::text_file}) {
    com::Ptr<templatelib::AOIObject> tank = tank_tree();
    com::Ptr<qv::I_AOTVariable> tv = variable("V", kind, data);
    tv->put_Value("template's");
    // The first call makes the copy without a value. The second finds it in place, and only then
    // does a file-fed variable accept the value passed in.
    ASSERT_TRUE(tank->LocateVariableFiles(tv));
    tank->LocateVariableFiles(tv, com::Variant("answer"));
    EXPECT_EQ(tank->get_Variables()->get_Item(com::Variant("{V}"))->get_Value(), "answer") << kind;
    EXPECT_EQ(tv->get_Value(), "template's") << kind;
  }
  // A file-fed variable without a copy is located first; the copy gets no value.
  com::Ptr<qv::I_AOTVariable> tv = variable("V", source::text_file, data);
  EXPECT_TRUE(tank_->LocateVariableFiles(tv, com::Variant("answer")));
  EXPECT_EQ(copy_of(tv)->get_Value(), "");
}

TEST_F(VariableFiles, ALocatedFileFeedsTheInstancesAndARefreshAsksNothing) {
  const std::string chosen = data_file("chosen.txt");
  // With PromptForFile "1" the dialog comes at once: no box reports data.txt as missing and no
  // question offers to keep the choice, which is why one question is counted below.
  com::Ptr<qv::I_AOTVariable> tv = variable("Tank", source::text_file, "data.txt", "1");
  answer({"file " + chosen});
  ASSERT_TRUE(tank_->LocateVariableFiles(tv));
  for (int32_t instance : {1, 2, 3}) {
    // Loads the line whose number is the instance, so instance 2 gives "T2" with the line ending
    // removed.
    tank_->LoadStoredVariableValues(instance, nullptr);
    EXPECT_EQ(copy_of(tv)->get_Value(), "T" + std::to_string(instance));
  }
  EXPECT_EQ(questions().size(), 1u);

  com::Ptr<templatelib::AOIObject> refreshed = tank_tree();
  // Must come before the file is located. The setting "1" asks even when the file exists, and only
  // the remembered answer loaded onto the new tree prevents that.
  server_->LoadUserResponses(refreshed);
  EXPECT_TRUE(refreshed->LocateVariableFiles(tv));
  EXPECT_EQ(refreshed->get_Variables()->get_Item(com::Variant("{Tank}"))->get_DataSource()->get_FileName(), chosen);
  // The record was not restarted, so the count is still the one question from the first round.
  EXPECT_EQ(questions().size(), 1u);
}

}  // namespace
}  // namespace instancetest
