// The property page form's logic over a stand-in of its web control: the page opened, the
// loads of the page, the sizing and fitting, the page's actions and the answers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "com/basic.h"
#include "com/testing/com_environment.h"
#include "prompt_surfaces.h"

namespace templatelib {
namespace {

using testing::shown;
using testing::variables;
using testing::WebPage;

// Each test starts from a form that is loaded and set for the variables Size and Alarm, with its
// page already asked for.
class WebPageLogic : public com::testing::ComTest {
 protected:
  WebPageLogic() {
    form_.Load();
    form_.SetForm(variables({{"Size", shown(0, "", "20")}, {"Alarm", shown(3, "off;on", "on")}}),
                  "/app/AppObj/Pump.htm");
  }

  // Declared before form_, which works on it: members are built in this order and destroyed in
  // reverse, so the page outlives the form.
  WebPage page_;
  WebPageForm form_{page_};
};

TEST_F(WebPageLogic, OnlyThePageAskedForIsSizedAndFittedButEveryLoadGetsTheValues) {
  EXPECT_EQ(page_.opened, std::vector<std::string>{"/app/AppObj/Pump.htm"});
  EXPECT_EQ(form_.get_ButtonPushed(), -1);
  const std::vector<std::string> values{"AOHTML_Size=20", "AOHTML_Alarm=True"};

  // Another page gets the values but no AOHTML_AOSTATUS, no sizing and no fitting, and the form
  // still counts as loading.
  form_.DocumentLoaded("/app/AppObj/Other.htm");
  EXPECT_EQ(page_.writes, values);
  EXPECT_TRUE(page_.sized.empty());
  EXPECT_EQ(page_.fits, 0);
  EXPECT_TRUE(form_.loading());
  form_.Resize();  // before the page has loaded the control stays where it is
  EXPECT_EQ(page_.fits, 0);

  page_.writes.clear();
  // Even at 15 twips a pixel this is only 4500 by 3000, below the 7000 expected, so a minimum
  // applies; with the frame the window is 7120 by 7405.
  page_.content = {300, 200};
  // The same path in other letter case still counts as the page asked for.
  form_.DocumentLoaded("/APP/appobj/PUMP.HTM");
  ASSERT_EQ(page_.sized.size(), 1u);
  EXPECT_EQ(page_.sized[0].first.width, 7000);
  EXPECT_EQ(page_.sized[0].second.width, 7000 + testing::frame.width);
  EXPECT_EQ(page_.sized[0].second.height, 7000 + testing::frame.height);
  EXPECT_EQ(page_.fits, 1);
  EXPECT_FALSE(form_.loading());
  std::vector<std::string> loaded{"AOHTML_AOSTATUS=PROMPT"};
  loaded.insert(loaded.end(), values.begin(), values.end());
  EXPECT_EQ(page_.writes, loaded);
  form_.Resize();
  EXPECT_EQ(page_.fits, 2);

  // An author's page without the status element loads as well.
  page_.writes.clear();
  page_.missing["AOHTML_AOSTATUS"] = 1;
  form_.DocumentLoaded("/app/AppObj/Pump.htm");
  EXPECT_EQ(page_.writes, values);
  EXPECT_EQ(page_.fits, 3);
}

TEST_F(WebPageLogic, ThePagesActionsAndTheCloseBoxSetTheButton) {
  EXPECT_TRUE(form_.PageOK());
  EXPECT_EQ(form_.get_ButtonPushed(), 1);
  EXPECT_TRUE(form_.PageCancel());
  EXPECT_EQ(form_.get_ButtonPushed(), 0);
  // A new SetForm takes back the earlier answer, so -1 stands for not yet answered.
  form_.SetForm(variables({}), "/app/AppObj/Pump.htm");
  EXPECT_EQ(form_.get_ButtonPushed(), -1);
  form_.CloseBox();
  EXPECT_EQ(form_.get_ButtonPushed(), 0);
}

TEST_F(WebPageLogic, ACheckBoxAnswersItsLabelAndEverythingElseComesBackAsItIs) {
  struct Case {
    // A list of one label gives it for both states, an empty list gives False for TRUE, and a
    // value that is neither true nor false stays.
    const char *list, *value, *answer;
  } cases[] = {
      {"off;on", "true", "on"}, {"off;on", "FALSE", "off"}, {"off;on", "fAlSe", "off"}, {"on", "TRUE", "on"},
      {"on", "FALSE", "on"},    {"", "TRUE", "False"},      {"off;on", "1", "1"},
  };
  for (const Case &c : cases) {
    form_.SetForm(variables({{"Alarm", shown(3, c.list, "")}, {"Size", shown(0, "", "")}}), "/p.htm");
    // Size comes first here but second among the variables, so labels are matched by name, not by
    // position.
    page_.answers = {{"Size", "TRUE"}, {"Alarm", c.value}, {"Unknown", "TRUE"}};
    com::Variant answers = form_.AnswerArray("AOHTML_");
    EXPECT_EQ(page_.asked_prefix, "AOHTML_");
    const com::Array &array = answers.array();
    ASSERT_EQ(array.ubound(2), 3);
    EXPECT_EQ(com::CStr(array.get({1, 2})), "Alarm");
    EXPECT_EQ(com::CStr(array.get({2, 2})), c.answer) << c.list << " " << c.value;
    EXPECT_EQ(com::CStr(array.get({2, 1})), "TRUE");
    EXPECT_EQ(com::CStr(array.get({2, 3})), "TRUE");
  }
}

}  // namespace
}  // namespace templatelib
