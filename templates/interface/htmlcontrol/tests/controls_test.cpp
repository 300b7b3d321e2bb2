// The two controls on forms, without a display: page text and page files in, events, answers,
// page actions, scripted answers, and nothing run or fetched.
#include <arpa/inet.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "com/array.h"
#include "com/error.h"
#include "forms/intrinsic.h"
#include "htmlcontrol/QorvHTMLForm.h"
#include "htmlcontrol/QorvWebForm.h"
#include "htmlcontrol/page_reader.h"
#include "no_display.h"
#include "temp_dir.h"

namespace htmlcontrol {
namespace {

// A dialog form that carries both controls and two buttons sharing the name cmdOKCancel, told
// apart by index. Button 1 copies two page values into plain strings before it hides the form,
// while button 0 just hides it, so a test can tell from the strings which button was pressed.
class PageForm final : public forms::Form {
 public:
  PageForm() : Form("frmHTMLDialog") {
    answer_buttons = "cmdOKCancel";
    cmdOKCancel1.Click = [this] {
      // The values are copied before Hide, so a test can compare them once Show has returned.
      answered_tag = QorvHTMLForm.GetElementValue("AOHTML_Tag");
      answered_alarm = QorvHTMLForm.GetElementValue("AOHTML_Alarm");
      Hide();
    };
    cmdOKCancel0.Click = [this] { Hide(); };
  }
  htmlcontrol::QorvHTMLForm QorvHTMLForm{*this, "QorvHTMLForm"};
  htmlcontrol::QorvWebForm QorvWebForm1{*this, "QorvWebForm1"};
  forms::CommandButton cmdOKCancel0{*this, "cmdOKCancel", 0};
  forms::CommandButton cmdOKCancel1{*this, "cmdOKCancel", 1};
  std::string answered_tag, answered_alarm;
  // Counted in Form_Load, so a test can see that handing over page text loads the form, and does
  // so once.
  int loads = 0;

 protected:
  void Form_Load() override { ++loads; }
};

class ControlsTest : public forms::testing::NoDisplayTest {
 protected:
  // Turns a com::Error into its number, and a call that returns normally into 0, so a failing call
  // fits in one EXPECT_EQ. Exceptions of other types pass through and fail the test.
  int32_t error_of(const std::function<void()> &call) {
    try {
      call();
    } catch (const com::Error &error) {
      return error.number();
    }
    return 0;
  }
  // The form outlives the body of a test, whose handlers capture locals by reference, so nothing
  // may raise those events after the body ends.
  PageForm form;
  TempDir dir;
};

TEST_F(ControlsTest, PageTextLoadsTheFormAndRaisesPageLoadedBeforeItReturns) {
  std::vector<std::string> seen;
  // The handler reads a field from inside the event, so the single entry "T1" shows both that the
  // page was already readable then and that the event came once.
  form.QorvHTMLForm.PageLoaded = [&] { seen.push_back(form.QorvHTMLForm.GetElementValue("AOHTML_Tag")); };
  form.QorvHTMLForm.put_PageText("<input name=AOHTML_Tag value=T1>");
  EXPECT_EQ(std::vector<std::string>{"T1"}, seen);
  EXPECT_EQ(1, form.loads);
  // Starting from -1 makes the zeros below prove that the call wrote both sizes.
  int32_t width = -1, height = -1;
  form.QorvHTMLForm.GetContentSize(width, height);
  EXPECT_EQ(0, width);  // no display: nothing is laid out
  EXPECT_EQ(0, height);
  // One byte over the limit is refused with error 5, and the next line checks that the refusal
  // left the earlier page in place.
  EXPECT_EQ(5, error_of([&] { form.QorvHTMLForm.put_PageText(std::string(largest_page + 1, 'x')); }));
  EXPECT_EQ("T1", form.QorvHTMLForm.GetElementValue("AOHTML_Tag"));
}

TEST_F(ControlsTest, APageFileIsFoundInAnyCaseAndEitherSeparatorAndAnnouncedAsGiven) {
  dir.write("APPOBJ/Pump.htm", "<input name=AOHTML_Tank value=T1>");
  std::vector<std::string> loaded;
  form.QorvWebForm1.DocumentLoaded = [&](const std::string &address) {
    loaded.push_back(address + "=" + form.QorvWebForm1.GetElementValue("AOHTML_Tank"));
  };
  // The file was written as APPOBJ/Pump.htm; this path differs in case in both parts and mixes a
  // backslash with a slash. The event must still carry this spelling, not the name found on disk.
  std::string path = dir.path() + "\\AppObj/pump.HTM";
  form.QorvWebForm1.OpenPage(path);
  EXPECT_EQ(std::vector<std::string>{path + "=T1"}, loaded);

  std::string missing = dir / "AppObj/other.htm";
  EXPECT_EQ(53, error_of([&] { form.QorvWebForm1.OpenPage(missing); }));
  // A directory gives the same 53 as a missing file.
  std::string directory = dir / "AppObj";
  EXPECT_EQ(53, error_of([&] { form.QorvWebForm1.OpenPage(directory); }));
  // 5 MiB is 5,242,880 bytes, above the page limit of 4,194,304. The file exists, so the error is
  // 5 and not 53.
  dir.write("AppObj/big.htm", std::string(5 * 1024 * 1024, ' '));
  std::string big = dir / "AppObj/big.htm";
  EXPECT_EQ(5, error_of([&] { form.QorvWebForm1.OpenPage(big); }));
  // The three failed opens raised no DocumentLoaded.
  EXPECT_EQ(1u, loaded.size());
  EXPECT_EQ("T1", form.QorvWebForm1.GetElementValue("AOHTML_Tank"));  // the page shown stays
}

TEST_F(ControlsTest, AnswersAreAnArrayOfNamesAndValuesInPageOrder) {
  dir.write("page.htm",
            "<input name=AOHTML_Tag value=T1><input name=aohtml_Desc value=D>"
            "<input type=checkbox name=AOHTML_Alarm checked><input type=radio name=AOHTML_Mode value=a>"
            "<input type=radio name=AOHTML_Mode value=b><input type=submit name=AOHTML_OK value=OK>"
            "<input name=X value=x>");
  std::string path = dir / "page.htm";
  form.QorvWebForm1.OpenPage(path);
  // Neither radio button starts checked, so without this write the group would read as empty.
  form.QorvWebForm1.SetElementValue("AOHTML_Mode", "b");
  // The prefix matches without regard to case, taking in both AOHTML_Tag and aohtml_Desc, and is
  // cut from the names returned.
  com::Variant answers = form.QorvWebForm1.GetAnswers("aohtml_");
  const com::Array &array = answers.array();
  ASSERT_EQ(2, array.dimensions());
  // Both dimensions start at 0 but the data starts at 1: row 1 holds names, row 2 values, and each
  // column from 1 up is one answer.
  EXPECT_EQ(0, array.lbound(1));
  EXPECT_EQ(2, array.ubound(1));
  EXPECT_EQ(0, array.lbound(2));
  ASSERT_EQ(4, array.ubound(2));
  std::vector<std::string> columns;
  for (int32_t column = 1; column <= 4; ++column)
    columns.push_back(array.get({1, column}).str() + "=" + array.get({2, column}).str());
  // Seven inputs give four answers: the two radio buttons count as one, and the submit button and
  // X, which lacks the prefix, are left out.
  EXPECT_EQ((std::vector<std::string>{"Tag=T1", "Desc=D", "Alarm=TRUE", "Mode=b"}), columns);
  EXPECT_TRUE(array.get({0, 0}).is_empty());

  // With no match the array still has its two dimensions, and an upper bound of 0 in the second
  // means no answers.
  com::Variant none = form.QorvWebForm1.GetAnswers("Other_");
  EXPECT_EQ(0, none.array().ubound(2));
  EXPECT_EQ(2, none.array().ubound(1));
}

TEST_F(ControlsTest, ButtonsNamedOkAndCancelAreThePageActionsAndNothingElseActs) {
  dir.write("actions.htm",
            "<form action='http://127.0.0.1:9/x'><input type=button name=ok value=Yes>"
            "<button id=CANCEL>No</button><input type=submit name=Send value=Send>"
            "<a href='other.htm'>elsewhere</a></form>");
  std::string path = dir / "actions.htm";
  std::vector<std::string> actions;
  form.QorvWebForm1.PageOK = [&] { actions.push_back("OK"); };
  form.QorvWebForm1.PageCancel = [&] { actions.push_back("Cancel"); };
  form.QorvWebForm1.DocumentLoaded = [&](const std::string &) { actions.push_back("loaded"); };
  form.QorvWebForm1.OpenPage(path);
  // Presses the fields in page order, so OK is expected before Cancel. Send adds nothing, and a
  // second "loaded" would show that a press had opened a page.
  for (size_t field = 0; field < form.QorvWebForm1.page().fields.size(); ++field)
    form.QorvWebForm1.user_press(static_cast<int32_t>(field));
  EXPECT_EQ((std::vector<std::string>{"loaded", "OK", "Cancel"}), actions);

  // The prompt dialog's control has no page actions: the dialog has its own buttons.
  form.QorvHTMLForm.put_PageText("<input type=button name=OK>");
  form.QorvHTMLForm.user_press(0);
  EXPECT_EQ(3u, actions.size());
}

TEST_F(ControlsTest, NothingOnThePageRunsOrIsFetched) {
  // Non-blocking, so the accept at the end returns at once when nobody has connected.
  int listener = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
  ASSERT_GE(listener, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // The port was left at zero, so the system picks a free one, and getsockname reads it back for
  // the page's addresses.
  ASSERT_EQ(0, ::bind(listener, reinterpret_cast<sockaddr *>(&address), sizeof address));
  ASSERT_EQ(0, ::listen(listener, 4));
  socklen_t length = sizeof address;
  ASSERT_EQ(0, ::getsockname(listener, reinterpret_cast<sockaddr *>(&address), &length));
  const std::string server = "http://127.0.0.1:" + std::to_string(ntohs(address.sin_port)) + "/";
  const std::string fifo = dir / "frame.htm";
  ASSERT_EQ(0, ::mkfifo(fifo.c_str(), 0600));  // opening it for reading would wait for a writer

  dir.write("script.htm",
            "<html><head><meta http-equiv=refresh content='0; url=" + server +
                "next'><link rel=stylesheet href='" + server + "style.css'>"
                "<script>document.getElementById('t').value = 'changed';</script></head>"
                "<body onload=\"document.forms[0].t.value='loaded'\"><img src='" + server + "logo.png'>"
                "<iframe src='" + fifo + "'></iframe><object data='" + fifo + "'></object>"
                "<a href=\"javascript:document.forms[0].t.value='clicked'\">go</a>"
                "<input id=t name=t value=original onfocus=\"this.value='focused'\"></body></html>");
  std::string path = dir / "script.htm";
  int loaded = 0;
  form.QorvWebForm1.DocumentLoaded = [&](const std::string &) { ++loaded; };
  form.QorvWebForm1.OpenPage(path);
  for (size_t field = 0; field < form.QorvWebForm1.page().fields.size(); ++field)
    form.QorvWebForm1.user_press(static_cast<int32_t>(field));
  // The scripts would each write a different word (changed, loaded, clicked, focused), so a
  // failure here names the one that ran.
  EXPECT_EQ("original", form.QorvWebForm1.GetElementValue("t"));
  EXPECT_EQ(1, loaded);
  EXPECT_LT(::accept(listener, nullptr, nullptr), 0);
  // EAGAIN means that the queue of connections was empty; another error would mean the listener
  // itself had failed and proved nothing.
  EXPECT_EQ(EAGAIN, errno);
  ::close(listener);
}

TEST_F(ControlsTest, AScriptedAnswerSetsThePagesFieldsAsTheUserWouldBeforeItsButton) {
  // The line names the form, the index of the button to press, and the values to set first.
  environment_.write_script({"form frmHTMLDialog 1 AOHTML_Tag=T7 AOHTML_Alarm=TRUE"});
  setenv("QV_PROMPT_SCRIPT", environment_.prompt_script().c_str(), 1);
  form.QorvHTMLForm.put_PageText(
      "<input name=AOHTML_Tag value=T1><input type=checkbox name=AOHTML_Alarm>"
      "<select name=AOHTML_Kind><option>A<option>B</select>");
  // The scripted answer ends this modal call, which would otherwise wait for a user.
  form.Show(forms::vb_modal);
  // Removed again so that later tests in the process do not pick up this script.
  unsetenv("QV_PROMPT_SCRIPT");
  // Button 1's handler is what fills these strings, so T7 shows that the fields were set before
  // the press.
  EXPECT_EQ("T7", form.answered_tag);
  EXPECT_EQ("TRUE", form.answered_alarm);
  // The script does not mention AOHTML_Kind, yet the log reports it with its first option, A.
  EXPECT_NE(std::string::npos, environment_.log().find("AOHTML_Kind=\"A\"")) << environment_.log();
}

}  // namespace
}  // namespace htmlcontrol
