// The page widgets offscreen: fields mirrored both ways, page text shown as written, the
// content size, and a picture of a form with a page.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <set>
#include <string>

#include "com/testing/com_environment.h"
#include "forms/application.h"
#include "forms/form.h"
#include "htmlcontrol/QorvHTMLForm.h"
#include "htmlcontrol/QorvWebForm.h"
#include "htmlcontrol_ui/page_views.h"
#include "objects/prompt_page.h"
#include "temp_dir.h"

namespace htmlcontrol {
namespace {

// The page the prompt dialog shows for a text, a list and a check-box variable.
std::string prompt_page() {
  // A variable's name returns in the tests with a prefix: "Tag" is the element AOHTML_Tag.
  return objects::prompt_page("/opt/qv/Client/Config Workbench",
                              {{"Tag", 0, "Tag name"},
                               {"Kind", 1, "Kind", {"Centrifugal", "Piston", "Screw"}},
                               {"Alarm", 3, "Alarm", {"Off", "On"}}});
}

// The page control is a member built on the form itself, so it lives exactly as long as the form
// does.
class PromptForm final : public forms::Form {
 public:
  PromptForm() : Form("frmHTMLDialog") {}
  htmlcontrol::QorvHTMLForm QorvHTMLForm{*this, "QorvHTMLForm"};
};

class PropertyForm final : public forms::Form {
 public:
  PropertyForm() : Form("frmWebPage") {}
  htmlcontrol::QorvWebForm QorvWebForm1{*this, "QorvWebForm1"};
};

class ViewsTest : public com::testing::ComTest {
 protected:
  static void SetUpTestSuite() {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);  // a platform given (xcb under Xvfb) is kept
    ui::register_page_views();
  }
  // Keeps a prompt script set outside from reaching these tests.
  void SetUp() override { unsetenv("QV_PROMPT_SCRIPT"); }

  // Shows the form with its page control over most of it.
  void show(PromptForm &form) {
    form.Move(0, 0, 6000, 5000);
    form.QorvHTMLForm.Move(0, 0, 5800, 4500);
    form.Show();
    // widgets_of finds visible widgets only, so pending events are handled before a test starts to
    // search.
    forms::DoEvents();
  }

  // Finds the control's widget by its object name, which PageWidget sets to the control's name,
  // and returns all descendants of type W. The visibility check passes over widgets of the same
  // name that are not on show. The list is empty if nothing matches, so tests check its size
  // before they index it.
  template <class W>
  static QList<W *> widgets_of(const forms::Control &control) {
    for (QWidget *widget : QApplication::allWidgets()) {
      if (widget->objectName() == QString::fromStdString(control.Name()) && widget->isVisible())
        return widget->findChildren<W *>();
    }
    return {};
  }

  // Sends one key press per character straight to the widget, with the character as the event's
  // text. A line edit then emits textEdited, the signal PageWidget listens to; setText would not
  // emit it.
  static void type(QWidget *widget, const QString &text) {
    for (QChar c : text) {
      QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
      QApplication::sendEvent(widget, &press);
    }
  }
};

TEST_F(ViewsTest, ThePromptPageShowsItsFieldsAndMirrorsThemBothWays) {
  PromptForm form;
  form.QorvHTMLForm.put_PageText(prompt_page());
  show(form);
  auto edits = widgets_of<QLineEdit>(form.QorvHTMLForm);
  auto lists = widgets_of<QComboBox>(form.QorvHTMLForm);
  auto boxes = widgets_of<QCheckBox>(form.QorvHTMLForm);
  ASSERT_EQ(1, edits.size());
  ASSERT_EQ(1, lists.size());
  ASSERT_EQ(1, boxes.size());
  // The count equals the options given, with no blank entry in front, so index 2 below is "Screw".
  EXPECT_EQ(3, lists[0]->count());

  boxes[0]->click();
  EXPECT_EQ("TRUE", form.QorvHTMLForm.GetElementValue("AOHTML_Alarm"));
  type(edits[0], "T9");
  EXPECT_EQ("T9", form.QorvHTMLForm.GetElementValue("AOHTML_Tag"));
  // setCurrentIndex alone does not emit activated, which is what PageWidget is connected to, so
  // the test emits it as a user's choice would.
  lists[0]->setCurrentIndex(2);
  emit lists[0]->activated(2);
  EXPECT_EQ("Screw", form.QorvHTMLForm.GetElementValue("AOHTML_Kind"));

  // Now the other way, from the control to the widgets. The markup must stay literal text, and
  // "piston" must find the option "Piston" in spite of its case.
  form.QorvHTMLForm.SetElementValue("AOHTML_Tag", "<b>x</b>");
  form.QorvHTMLForm.SetElementValue("AOHTML_Alarm", "False");
  form.QorvHTMLForm.SetElementValue("AOHTML_Kind", "piston");
  EXPECT_EQ("<b>x</b>", edits[0]->text());
  EXPECT_FALSE(boxes[0]->isChecked());
  EXPECT_EQ("Piston", lists[0]->currentText());
  form.Unload();
}

TEST_F(ViewsTest, PageTextShowsAsWrittenAndRadiosKeepTheirGroups) {
  PromptForm form;
  // The entities stand for literal angle brackets, the image has only its alt text to show, and
  // the radios form two groups, "m" and "other".
  form.QorvHTMLForm.put_PageText(
      "<p>&lt;b&gt;not bold&lt;/b&gt; <img src=x.png alt='<i>logo</i>'></p>"
      "<input type=radio name=m value=a checked><input type=radio name=m value=b>"
      "<input type=radio name=other value=c checked><button name=b>&lt;i&gt;Go</button>");
  show(form);
  std::set<QString> texts;
  for (QLabel *label : widgets_of<QLabel>(form.QorvHTMLForm)) {
    EXPECT_EQ(Qt::PlainText, label->textFormat());
    texts.insert(label->text());
  }
  // The paragraph's text and the image's alt text are expected joined in a single label.
  EXPECT_TRUE(texts.count("<b>not bold</b> <i>logo</i>")) << texts.begin()->toStdString();
  auto buttons = widgets_of<QPushButton>(form.QorvHTMLForm);
  ASSERT_EQ(1, buttons.size());
  EXPECT_EQ("<i>Go", buttons[0]->text().toStdString());
  EXPECT_FALSE(buttons[0]->autoDefault());

  auto radios = widgets_of<QRadioButton>(form.QorvHTMLForm);
  ASSERT_EQ(3, radios.size());
  // The radios come in page order: a, b, c. Qt's own exclusion is off for them, so the first one
  // is unchecked only because the page passes its new values back to the widgets.
  radios[1]->click();
  EXPECT_EQ("b", form.QorvHTMLForm.GetElementValue("m"));
  EXPECT_FALSE(radios[0]->isChecked());
  EXPECT_TRUE(radios[2]->isChecked());  // another name is another group
  radios[1]->click();                   // a click on a checked radio keeps it checked
  EXPECT_TRUE(radios[1]->isChecked());
  form.Unload();
}

TEST_F(ViewsTest, ThePropertyPagesButtonsAreItsActionsAndItsTextAreaKeepsLinesWithCrLf) {
  TempDir dir;
  dir.write("AppObj/Pump.htm",
            "<textarea name=AOHTML_Notes rows=3></textarea><input type=submit name=Send value=Send>"
            "<button name=ok>OK</button><button id=Cancel>Cancel</button>");
  PropertyForm form;
  // Collects the handler calls in order, so the check at the end covers both which actions ran and
  // their sequence.
  std::vector<std::string> actions;
  form.QorvWebForm1.PageOK = [&] { actions.push_back("OK"); };
  form.QorvWebForm1.PageCancel = [&] { actions.push_back("Cancel"); };
  std::string path = dir / "AppObj/Pump.htm";
  form.QorvWebForm1.OpenPage(path);
  form.Move(0, 0, 6000, 5000);
  form.QorvWebForm1.Move(0, 0, 5800, 4500);
  form.Show();
  forms::DoEvents();
  auto areas = widgets_of<QPlainTextEdit>(form.QorvWebForm1);
  ASSERT_EQ(1, areas.size());
  // setPlainText emits textChanged just as typing does, so the text takes the user's path to the
  // page. Its 7 characters become 8 there, because the LF turns into CR LF.
  areas[0]->setPlainText("one\ntwo");
  EXPECT_EQ("one\r\ntwo", form.QorvWebForm1.GetElementValue("AOHTML_Notes"));
  // Only two entries may result: "ok" is known by its name and "Cancel" by its id, while the
  // page's Send button must add nothing.
  for (QPushButton *button : widgets_of<QPushButton>(form.QorvWebForm1)) button->click();
  EXPECT_EQ((std::vector<std::string>{"OK", "Cancel"}), actions);
  form.Unload();
}

TEST_F(ViewsTest, TheContentSizeIsThePageLaidOut) {
  // Builds a page of numbered lines, each a paragraph with a text and an input: page_of(2) has the
  // inputs AOHTML_V0 and AOHTML_V1.
  auto page_of = [](int fields) {
    std::string page;
    for (int field = 0; field < fields; ++field)
      page += "<p>Variable " + std::to_string(field) + " <input name=AOHTML_V" + std::to_string(field) + ">";
    return page;
  };
  PromptForm form;
  int32_t small_width = 0, small_height = 0, large_width = 0, large_height = 0;
  form.QorvHTMLForm.put_PageText(page_of(2));
  // The form has not been shown, so the size has to come from the measure that register_page_views
  // set.
  form.QorvHTMLForm.GetContentSize(small_width, small_height);
  form.QorvHTMLForm.put_PageText(page_of(40));
  form.QorvHTMLForm.GetContentSize(large_width, large_height);
  EXPECT_GT(small_width, 0);
  EXPECT_GT(small_height, 0);
  // 40 lines against 2 would be 20 times the height but for the page's fixed margins; a factor of
  // 5 leaves room for those and for different fonts.
  EXPECT_GT(large_height, small_height * 5);
  EXPECT_FALSE(form.get_Visible());  // measured without being shown
}

TEST_F(ViewsTest, APictureOfTheFormShowsThePage) {
  PromptForm form;
  form.put_Caption("Enter values");
  form.QorvHTMLForm.put_PageText(prompt_page());
  // The values are set before the form is shown, so the widget has to take them over when it is
  // built.
  form.QorvHTMLForm.SetElementValue("AOHTML_Tag", "T7");
  form.QorvHTMLForm.SetElementValue("AOHTML_Alarm", "True");
  show(form);
  const std::string png = std::string(QV_HTMLCONTROL_PICTURE);
  ASSERT_TRUE(forms::save_picture(form, png));
  QImage picture(QString::fromStdString(png));
  ASSERT_FALSE(picture.isNull());
  std::set<QRgb> colours;
  // Looks at every third pixel in both directions. A picture of one flat colour would leave a
  // single entry in the set, so more than one means that something was drawn.
  for (int y = 0; y < picture.height(); y += 3) {
    for (int x = 0; x < picture.width(); x += 3) colours.insert(picture.pixel(x, y));
  }
  EXPECT_GT(colours.size(), 1u);
  form.Unload();
}

}  // namespace
}  // namespace htmlcontrol
