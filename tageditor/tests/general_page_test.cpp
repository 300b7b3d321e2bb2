// The General page on sheets bound to tags of the sample copy: the name check, the persistence
// words it writes and reads, the domain and type lists, and a client that keeps the tag.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "com/array.h"
#include "com/events.h"
#include "forms/intrinsic.h"
#include "interfaces/tag_editor.h"
#include "pages/general_page.h"
#include "pages/tag_element.h"
#include "sheet_fixture.h"

namespace tageditor::testing {
namespace {

// Holds one sheet at a time. Showing another tag destroys the sheet before it, so a page reference
// from an earlier call must not be used afterwards.
class GeneralPage : public SheetFixture {
 protected:
  // The sheet bound to tag and its General page, shown as the user first sees it.
  CGeneralPage &Shown(const std::string &tag) {
    sheet_ = bound(tag);
    auto &page = static_cast<CGeneralPage &>(*sheet_->pages().general);
    // The test makes these calls itself, in the order in which a page is first shown: set up once,
    // then activated.
    page.OnInitDialog();
    page.OnSetActive();
    return page;
  }
  // Keeps the order of the list, so the comparisons check sorting as well as content.
  std::vector<std::string> List(CGeneralPage &page, int32_t id) {
    std::vector<std::string> texts;
    for (int32_t index = 0; index < page.GetCount(id); ++index) texts.push_back(page.GetLBText(id, index));
    return texts;
  }
  static int32_t NameColour(CGeneralPage &page) {
    // The cast to a reference throws if the item isn't a text box, which fails the test instead of
    // reading a wrong colour.
    return dynamic_cast<forms::TextBox &>(*page.item(id_tag)).get_ForeColor();
  }

  std::unique_ptr<CTagSheet> sheet_;
};

TEST_F(GeneralPage, ANameIsValidWhenItIsMadeOfTheAllowedCharactersAndShownRedWhenNot) {
  CGeneralPage &page = Shown("MOTOR");
  const std::string long_name(33, 'A');
  struct Case {
    // The refused names are an empty one, one that starts with a digit, one of 33 characters where
    // 32 are allowed, and one with a hyphen. The valid name comes last, so it also shows the
    // colour going back from red to the default.
    std::string name;
    bool valid;
  } cases[] = {{"", false}, {"1TANK", false}, {long_name, false}, {"TANK-1", false}, {"A$:@_9", true}};
  for (const Case &c : cases) {
    // One call has three results that must agree: the return value, the flag in the shared tag
    // element and the colour of the field.
    EXPECT_EQ(c.valid, page.ValidateTagName(c.name)) << c.name;
    EXPECT_EQ(c.valid, tag_element().name_valid) << c.name;
    EXPECT_EQ(c.valid ? forms::default_fore_color : invalid_name_colour, NameColour(page)) << c.name;
  }
  page.ValidateTagName(long_name);
  // A name that is too long is still stored, cut from 33 to 32 characters, although the check has
  // refused it.
  EXPECT_EQ(std::string(32, 'A'), tag_element().name);

  // The reference's subscript must be whole; a whole one becomes the page's.
  TagElement &element = tag_element();
  element.name = "X";
  element.reference = "X[2";
  // Without an argument the check takes the name and the reference from the shared tag element.
  // "X[2" lacks its closing bracket and fails, though the name X alone is valid.
  EXPECT_FALSE(page.ValidateTagName());
  element.reference = "X[1][2]";
  EXPECT_TRUE(page.ValidateTagName());
  EXPECT_EQ("[1][2]", page.subscript_copy());
}

TEST_F(GeneralPage, PersistenceIsWrittenAsItsWordAndReadBack) {
  CGeneralPage &page = Shown("PERSIST");
  ASSERT_TRUE(sheet_->new_tag());
  // The tag is new, so it is given a type and saved once; the cases below then change an existing
  // tag.
  page.SetCurSel(general::type, page.FindStringPrefix(general::type, -1, "ANALOG"));
  // SaveActivePage answers true when the sheet must stay open, so false is the success here and
  // below.
  EXPECT_FALSE(sheet_->SaveActivePage());
  EXPECT_FALSE(sheet_->new_tag());

  struct Case {
    int16_t on_time, on_exception;
    int32_t change;
    // Each row pairs the two boxes with the one word that stands for them, so all four
    // combinations are covered. The last row leaves the change bits at "ON", which the part after
    // the loop relies on.
    const char *word, *bits;
  } cases[] = {{1, 1, general::change_off, "BOTH", "OFF"},
               {1, 0, general::change_off, "TIMED", "OFF"},
               {0, 0, general::change_off, "NONE", "OFF"},
               {0, 1, general::change_on, "EXCEPT", "ON"}};
  for (const Case &c : cases) {
    // The domain box has to be clear, as its own word would replace the one made from the two
    // boxes.
    page.CheckDlgButton(general::use_domain, 0);
    page.CheckDlgButton(general::on_time, c.on_time);
    page.CheckDlgButton(general::on_exception, c.on_exception);
    // Checks the one button and clears the other of the pair.
    page.CheckRadioButton(general::change_on, general::change_off, c.change);
    page.SetModified(true);
    EXPECT_FALSE(sheet_->SaveActivePage()) << c.word;
    EXPECT_EQ(c.word, page.GetTagAttr("PERSIST", QVCFGTAG_ATTR_PERWHEN));
    EXPECT_EQ(c.bits, page.GetTagAttr("PERSIST", QVCFGTAG_ATTR_CHGBITS));
    // Turns the box to the wrong state first (1 becomes 0, 0 becomes 1), so the check after
    // loading passes only if loading really set it.
    page.CheckDlgButton(general::on_time, 1 - c.on_time);
    page.LoadTagAttributes();
    EXPECT_EQ(c.on_time, page.IsDlgButtonChecked(general::on_time)) << c.word;
    EXPECT_EQ(c.on_exception, page.IsDlgButtonChecked(general::on_exception)) << c.word;
    EXPECT_EQ(1, page.IsDlgButtonChecked(c.change)) << c.word;
  }
  // The domain's settings: its word alone, the change bits left as they were ("ON"), and on
  // reading nothing but the box.
  page.CheckDlgButton(general::use_domain, 1);
  // Chooses "OFF" on the page while the file holds "ON": if the save wrote the change bits after
  // all, the check below would see it.
  page.CheckRadioButton(general::change_on, general::change_off, general::change_off);
  page.SetModified(true);
  EXPECT_FALSE(sheet_->SaveActivePage());
  EXPECT_EQ("DOMAIN", page.GetTagAttr("PERSIST", QVCFGTAG_ATTR_PERWHEN));
  EXPECT_EQ("ON", page.GetTagAttr("PERSIST", QVCFGTAG_ATTR_CHGBITS));
  page.LoadTagAttributes();
  EXPECT_EQ(1, page.IsDlgButtonChecked(general::use_domain));
  // The last case left this box checked, so loading the domain's word must have cleared it.
  EXPECT_EQ(0, page.IsDlgButtonChecked(general::on_exception));
  EXPECT_FALSE(page.IsItemEnabled(general::on_time));

  // GRID was written with the word NONE, which the file holds as its token N.
  CGeneralPage &grid = Shown("GRID");
  EXPECT_EQ(0, grid.IsDlgButtonChecked(general::use_domain));
  EXPECT_EQ(0, grid.IsDlgButtonChecked(general::on_time));
  EXPECT_EQ(0, grid.IsDlgButtonChecked(general::on_exception));
}

TEST_F(GeneralPage, TheListsComeFromThePossibleListsElseTheTablesLessWhatTheRecordsForbid) {
  CGeneralPage &motor = Shown("MOTOR");
  EXPECT_EQ((std::vector<std::string>{"SHARED", "USER"}), List(motor, general::domain));
  EXPECT_EQ((std::vector<std::string>{"ANALOG", "DIGITAL", "FLOAT", "LONGANA", "MESSAGE"}), List(motor, general::type));
  EXPECT_TRUE(motor.IsItemEnabled(general::domain));

  // The repeated USER is to appear once, and the list comes out sorted: APPOBJ, USER.
  editor_->SetPossibleDomains(com::Variant(com::Array::of_strings({"USER", "APPOBJ", "USER"})));
  editor_->SetPossibleTypes(com::Variant(com::Array::of_strings({""})));
  // Each list is read from a newly shown sheet, made after the possible lists were set.
  EXPECT_EQ((std::vector<std::string>{"APPOBJ", "USER"}), List(Shown("MOTOR"), general::domain));
  EXPECT_EQ((std::vector<std::string>{"ANALOG", "DIGITAL", "FLOAT", "LONGANA", "MAILBOX", "MESSAGE"}),
            List(Shown("MOTOR"), general::type));
  // SETPOINT is logged, FLOW scaled and alarmed.
  EXPECT_EQ((std::vector<std::string>{"ANALOG", "DIGITAL", "FLOAT", "LONGANA"}), List(Shown("SETPOINT"), general::type));
  CGeneralPage &flow = Shown("FLOW");
  // FLOW's records rule out DIGITAL as well as the text types, where SETPOINT's still allow it.
  // Its domain can't be changed either, so that list is disabled.
  EXPECT_EQ((std::vector<std::string>{"ANALOG", "FLOAT", "LONGANA"}), List(flow, general::type));
  EXPECT_FALSE(flow.IsItemEnabled(general::domain));

  // The box doesn't repeat the subscript of the reference: [4][2] is shown with the dimensions
  // 5,3.
  EXPECT_EQ("5,3", Shown("X[4][2]").GetDlgItemText(general::dimensions));
}

TEST_F(GeneralPage, AWriteTheLibraryRefusesIsShownWithItsFieldAndKeepsTheSheetOpen) {
  CGeneralPage &page = Shown("BADTAG");
  // The list wouldn't offer this type, so it is added by hand; AddString's index selects it at
  // once.
  page.SetCurSel(general::type, page.AddString(general::type, "BOGUS"));
  // True keeps the sheet open. The tag stays new and the page stays modified, so the user's
  // entries are still pending, and the library holds no half-written tag.
  EXPECT_TRUE(sheet_->SaveActivePage());
  EXPECT_TRUE(sheet_->new_tag());
  EXPECT_TRUE(page.IsModified());
  EXPECT_EQ(std::nullopt, page.GetTagAttr("BADTAG", QVCFGTAG_ATTR_TYPE));
  const std::string box = "msgbox \"TAGTYPE : The value is not one of the column's choices\" style=0 title=\"Tag Editor\"";
  EXPECT_NE(std::string::npos, environment_.log().find(box)) << environment_.log();
}

// A client that keeps the tag: it answers each request with what it was given for it and notes
// the requests and the arrays it was handed.
class TagClient final : public com::Object<TagClient, qv::ITagEditorEvents> {
 public:
  void HostDataRequest(int32_t code, com::Variant &data, const std::string &context) override {
    requests += std::to_string(code) + (context.empty() ? "" : ":" + context) + " ";
    // Has to come before the replies below, which overwrite data. Only an array of strings is
    // kept, and a later one replaces it.
    if (data.is_array() && data.array().element_type() == com::VarType::String) handed = data.array().strings();
    // Count and list come from the same vector, so they can't disagree.
    if (code == qv::HDC_GET_DOMAIN_COUNT) data = com::Variant(int16_t{static_cast<int16_t>(domains.size())});
    if (code == qv::HDC_GET_DOMAIN_LIST) data = com::Variant(com::Array::of_strings(domains));
    if (code == qv::HDC_GET_TAG_ATTRIBUTES) data = com::Variant(com::Array::of_strings(attributes));
    // A text given back for the attributes refuses them; without a refusal data stays untouched,
    // which lets the save succeed.
    if (code == qv::HDC_PUT_TAG_ATTRIBUTES && !refusal.empty()) data = com::Variant(refusal);
  }
  std::string requests, refusal;
  std::vector<std::string> domains, attributes, handed;
};

class GeneralPageOfAClient : public GeneralPage {
 protected:
  // The editor belongs to the base class and so exists already when the source is taken from it.
  GeneralPageOfAClient() : source_(editor_->dispatch()) {
    cookie_ = com::advise(source_, qv::ITagEditorEvents::iid, com::Variant(client_->dispatch()));
  }
  // Runs before the members and the base class are destroyed, so the client is disconnected while
  // it, the editor and the sheet still exist.
  ~GeneralPageOfAClient() override { com::unadvise(source_, qv::ITagEditorEvents::iid, cookie_); }

  CGeneralPage &ShownForClient(const std::string &tag) {
    sheet_ = bound(tag);
    // Must be set before the page is initialised and activated, since the page then asks the
    // client for its contents.
    sheet_->set_hosted_records(true);
    auto &page = static_cast<CGeneralPage &>(*sheet_->pages().general);
    page.OnInitDialog();
    page.OnSetActive();
    return page;
  }

  com::Ptr<TagClient> client_ = com::make<TagClient>();
  com::Variant source_;
  int32_t cookie_ = 0;
};

TEST_F(GeneralPageOfAClient, TheClientsAttributesFillThePageAndGoBackOnSave) {
  client_->domains = {"PLANT", "SITE"};
  // One text for each attribute, nine in all, in the order of the TAI_ indexes. BOTH and ON become
  // the checked boxes below.
  client_->attributes = {"USER", "ANALOG", "Tank", "0", "3", "0", "BOTH", "ON", "x"};
  CGeneralPage &page = ShownForClient("MOTOR");
  // Position 0 means that the requests begin with these. The domains are counted (5) and listed
  // (1) before the attributes are fetched (11).
  EXPECT_EQ(0u, client_->requests.find("4 5 1 11 ")) << client_->requests;
  EXPECT_EQ((std::vector<std::string>{"PLANT", "SITE"}), List(page, general::domain));
  EXPECT_EQ("Tank", page.GetDlgItemText(general::description));
  EXPECT_EQ("3", page.GetDlgItemText(general::dimensions));
  EXPECT_EQ(1, page.IsDlgButtonChecked(general::on_time));
  EXPECT_EQ(1, page.IsDlgButtonChecked(general::change_on));
  // The sheet takes the client's domain as given, even though USER isn't among the domains the
  // client listed.
  EXPECT_EQ("USER", sheet_->domain());
  EXPECT_EQ("ANALOG", sheet_->type());

  // A reply of another shape changes nothing.
  client_->attributes = {"SHARED", "DIGITAL", "Other", "1", "2"};
  // Five texts instead of nine: not even the leading ones are used, neither for the fields nor for
  // the sheet.
  page.LoadHostTagAttributes();
  EXPECT_EQ("Tank", page.GetDlgItemText(general::description));
  EXPECT_EQ("USER", sheet_->domain());

  // Forgets the requests made while loading, so the next check sees the save alone: a single 15.
  client_->requests.clear();
  page.CheckDlgButton(general::use_domain, 1);
  EXPECT_FALSE(sheet_->SaveActivePage());
  EXPECT_EQ("15 ", client_->requests);
  // Stops the test on another size, as the lines below index into the array.
  ASSERT_EQ(9u, client_->handed.size());
  EXPECT_EQ("DOMAIN", client_->handed[qv::TAI_PERSISTENCE]);
  // With the domain's settings in use, the client gets an empty change status and not the "ON" it
  // had sent.
  EXPECT_EQ("", client_->handed[qv::TAI_CHANGE_STATUS]);
  EXPECT_EQ("MOTOR", client_->handed[qv::TAI_TAG_NAME]);
  EXPECT_EQ("Tank", client_->handed[qv::TAI_DESCRIPTION]);

  client_->refusal = "No such domain";
  // Nothing was edited since the last save, yet the client is asked again and its refusal keeps
  // the sheet open. Its text is shown unaltered, under the title "Error" where the library's
  // refusals have "Tag Editor".
  EXPECT_TRUE(sheet_->SaveActivePage());
  EXPECT_NE(std::string::npos, environment_.log().find("msgbox \"No such domain\" style=0 title=\"Error\""))
      << environment_.log();
}

TEST_F(GeneralPageOfAClient, NoDomainListIsAskedForWhenTheClientCountsNone) {
  client_->attributes = {"USER", "ANALOG", "", "", "", "", "NONE", "OFF", ""};
  ShownForClient("MOTOR");
  // The spaces on both sides keep the 11 of the attributes from matching. With a count of 0 the
  // list request is skipped, though the count itself is still asked for.
  EXPECT_EQ(std::string::npos, client_->requests.find(" 1 ")) << client_->requests;
  EXPECT_NE(std::string::npos, client_->requests.find("5 ")) << client_->requests;
}

}  // namespace
}  // namespace tageditor::testing
