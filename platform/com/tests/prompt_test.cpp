/*
 * Checks how questions to the user are answered when a program runs unattended. An answer comes
 * from the next script line if there is a script, else from the dialog provider if one is set,
 * else from a default that depends on the question. Each answered question adds a line to the
 * environment's log, which the tests read to see where the answer came from. The place in the
 * script outlives a single process, so a child continues where its parent stopped.
 */
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>

#include "com/prompt.h"
#include "com/testing/com_environment.h"

namespace prompt = com::prompt;

namespace {

class Prompt : public com::testing::ComTest {
 protected:
  // Counts line ends, which gives the number of logged questions as long as each entry stays on
  // one line.
  int log_lines() const {
    std::string log = environment_.log();
    return static_cast<int>(std::count(log.begin(), log.end(), '\n'));
  }
};

TEST_F(Prompt, ScriptLinesAreTakenInOrderByThisProcessAndAChild) {
  environment_.write_script({"msgbox 6", "input Name", "menu 3"});
  EXPECT_EQ(prompt::yes, prompt::msgbox("Save?", prompt::yes_no | prompt::icon_question));
  pid_t child = fork();
  // The child takes the second script line and reports by its exit status whether the answer was
  // right. It leaves by _exit, so that it does not carry on with the parent's tests.
  if (child == 0) _exit(prompt::input("Your name?") == std::optional<std::string>("Name") ? 0 : 1);
  int status = -1;
  waitpid(child, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  // Gets the third line, so the parent has noticed that the child used up the second.
  EXPECT_EQ(3, prompt::menu({"a", "b", "c"}));
  EXPECT_EQ(prompt::ok, prompt::msgbox("Done"));

  std::string log = environment_.log();
  // Two message boxes, the menu and the child's input make four entries, all in one log.
  EXPECT_EQ(4, log_lines()) << log;
  // The style is logged as one number: 36 is yes_no and icon_question combined.
  EXPECT_NE(std::string::npos, log.find("msgbox \"Save?\" style=36 title=\"com_registry_test\" -> 6 (script line 1)")) << log;
  EXPECT_NE(std::string::npos, log.find("input \"Your name?\"")) << log;
  EXPECT_NE(std::string::npos, log.find("-> \"Name\" (script line 2)")) << log;
  EXPECT_NE(std::string::npos, log.find("-> 1 (default, no script line left)")) << log;
}

TEST_F(Prompt, WrongKindsAndAnEmptyScriptGiveTheSafeDefaults) {
  environment_.write_script({"input x", "msgbox 6", "form frmOther 1"});
  // The first line is of another kind, and it is used up. The second is of the right kind, but 6
  // is no button of an OK and Cancel box, so the default is given again.
  EXPECT_EQ(prompt::cancel, prompt::msgbox("a", prompt::ok_cancel));
  EXPECT_EQ(prompt::cancel, prompt::msgbox("b", prompt::ok_cancel));
  // The script line names another form, so the question's own default button, 2, is the answer.
  EXPECT_EQ(2, prompt::form({"frmFieldError", {{"txtFValue", "old"}}, 2}).button);
  struct Case {
    int32_t style, answer;
  } cases[] = {{prompt::ok_cancel, prompt::cancel}, {prompt::yes_no, prompt::no}, {prompt::ok_only, prompt::ok},
               {prompt::yes_no_cancel, prompt::cancel}, {prompt::abort_retry_ignore, prompt::abort},
               {prompt::retry_cancel | prompt::icon_exclamation | prompt::system_modal, prompt::cancel}};
  // The script is used up by now, so what comes back depends on the set of buttons alone; the icon
  // and modal flags of the last case do not change it.
  for (const Case &c : cases) EXPECT_EQ(c.answer, prompt::msgbox("text", c.style)) << c.style;
  EXPECT_FALSE(prompt::input("name").has_value());
  EXPECT_FALSE(prompt::file({.save = true, .title = "Export"}).has_value());
  EXPECT_FALSE(prompt::menu({"a"}).has_value());
  prompt::FormAnswer closed = prompt::form({"frmFieldError", {{"txtFValue", "old"}}});
  // A form question without a default button counts as closed by its close box, and its fields
  // come back as they were asked.
  EXPECT_EQ(prompt::close_box, closed.button);
  EXPECT_EQ((prompt::Fields{{"txtFValue", "old"}}), closed.fields);
  // Two boxes, one form, the six cases and the four questions after them make 13.
  EXPECT_EQ(13, log_lines());
}

TEST_F(Prompt, FormsTakeTheirButtonAndFields) {
  environment_.write_script({"form frmFieldError 1 txtFValue=ABC extra=1", "input", "file /tmp/x.mdb", "menu 9"});
  // The form name is matched without regard to case. The line's fields are laid over those of the
  // question: txtFValue is replaced, txtOther is kept and extra is added.
  prompt::FormAnswer answer = prompt::form({"frmfielderror", {{"txtFValue", "old"}, {"txtOther", "kept"}}, 2});
  EXPECT_EQ(1, answer.button);
  EXPECT_EQ((prompt::Fields{{"txtFValue", "ABC"}, {"txtOther", "kept"}, {"extra", "1"}}), answer.fields);
  // A bare "input" line means that the user gave no answer; the default text of the question is
  // not used in its place.
  EXPECT_FALSE(prompt::input("name", "title", "default").has_value());
  EXPECT_EQ("/tmp/x.mdb", prompt::file({}).value_or("?"));
  // The script chooses entry 9 of a menu of two, which counts as no choice.
  EXPECT_FALSE(prompt::menu({"a", "b"}).has_value());
}

TEST_F(Prompt, AnOptionalQuestionTakesOnlyAFormLineNamingItsForm) {
  environment_.write_script({"msgbox 1", "form frmOther 1", "form frmWebPage 1 AOHTML_x=5"});
  // The next line is for a message box, so the optional question leaves it in place, and the
  // msgbox below still gets its 1. In the same way the line for frmOther stays until form() asks
  // for it.
  EXPECT_FALSE(prompt::optional_form({"frmWebPage"}).has_value());
  EXPECT_EQ(prompt::ok, prompt::msgbox("question", prompt::ok_cancel));
  EXPECT_FALSE(prompt::optional_form({"frmWebPage"}).has_value());
  EXPECT_EQ(1, prompt::form({"frmOther"}).button);
  std::optional<prompt::FormAnswer> answer = prompt::optional_form({"frmWebPage"});
  ASSERT_TRUE(answer.has_value());
  EXPECT_EQ(1, answer->button);
  EXPECT_EQ((prompt::Fields{{"AOHTML_x", "5"}}), answer->fields);
  EXPECT_FALSE(prompt::optional_form({"frmWebPage"}).has_value());
}

// Stands in for real dialogs with fixed answers that differ from the defaults, and keeps the
// titles of the boxes it was asked to show.
class Dialogs final : public prompt::DialogProvider {
 public:
  int32_t msgbox(std::string_view, int32_t, std::string_view title) override {
    titles.emplace_back(title);
    return prompt::retry;
  }
  std::optional<std::string> input(std::string_view, std::string_view, std::string_view) override { return "typed"; }
  std::optional<std::string> file(const prompt::FileQuestion &) override { return "/chosen"; }
  std::optional<int32_t> menu(const std::vector<std::string> &) override { return 1; }
  prompt::FormAnswer form(const prompt::FormQuestion &) override { return {7, {}}; }
  std::vector<std::string> titles;
};

TEST_F(Prompt, WithoutAScriptTheDialogsAnswerElseTheDefaults) {
  unsetenv("QV_PROMPT_SCRIPT");
  // With neither a script nor a provider the answer is the default of the button set.
  EXPECT_EQ(prompt::cancel, prompt::msgbox("no dialogs", prompt::retry_cancel));
  auto dialogs = std::make_shared<Dialogs>();
  prompt::set_dialog_provider(dialogs);
  EXPECT_EQ(prompt::retry, prompt::msgbox("shown", prompt::retry_cancel, "Title"));
  EXPECT_EQ("typed", prompt::input("name").value_or("?"));
  EXPECT_EQ(7, prompt::form({"frmAny"}).button);
  // A script, when there is one, comes before the dialogs.
  environment_.write_script({"msgbox 2"});
  setenv("QV_PROMPT_SCRIPT", environment_.prompt_script().c_str(), 1);
  EXPECT_EQ(prompt::cancel, prompt::msgbox("scripted", prompt::retry_cancel));
  // The provider is shared by the whole process, so it is taken out again before later tests run.
  prompt::set_dialog_provider(nullptr);
  // Only the second box reached the dialogs: the first came before the provider was set, and the
  // last was answered by the script.
  EXPECT_EQ((std::vector<std::string>{"Title"}), dialogs->titles);
  EXPECT_NE(std::string::npos, environment_.log().find("-> 4 (dialog)"));
}

}  // namespace
