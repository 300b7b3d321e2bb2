// The tag queries of the grid's data interface on the server object: testing a tag, reading its
// attributes, listing the tags whose names begin with a text, and the tag write that never raises.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "com/array.h"
#include "com/basic.h"
#include "interfaces/cdb_data.h"
#include "interfaces/qorv_grid.h"
#include "tag_table_fixture.h"

namespace {

using com::Variant;
using Names = std::vector<std::string>;

// The tests ask through data_ and check the answers through server_, which is the same object, so
// what the server holds (its open application, its TagAttributes) can be read beside each answer.
class TagQueries : public cdbserver::testing::TagTable {
 protected:
  TagQueries() {
    application_ = app();
    server_->OpenQvapp(application_);
    // MIXER1 to MIXER5 over both domains and three types, and a tag after them in name order.
    const char *types[] = {"ANALOG", "DIGITAL", "ANALOG", "MESSAGE", "DIGITAL"};
    // Even numbers go to USER and odd ones to SHARED, so MIXER2 (DIGITAL) and MIXER4 (MESSAGE) are
    // the USER tags. The expected lists below rest on this split.
    for (int n = 1; n <= 5; ++n) {
      EXPECT_EQ(0, add_tag("MIXER" + std::to_string(n), types[n - 1], n % 2 == 0 ? "USER" : "SHARED"));
    }
    // Shares MIX with the others but not MIXER, so a listing for MIXER has to stop before it.
    EXPECT_EQ(0, add_tag("MIXZ9"));
  }

  // The names of a tag list, checking its shape on the way.
  static Names names(const Variant &list) {
    const com::Array &tags = list.array();
    EXPECT_EQ(0, tags.lbound(1));
    EXPECT_EQ(3, tags.ubound(1));
    Names found;
    // Starts at 0 because element 0 of the second dimension is part of the shape but holds no tag.
    // A list with upper bound 0 therefore gives no names.
    for (int32_t k = 0; k <= tags.ubound(2); ++k) {
      EXPECT_TRUE(tags.get({0, k}).is_empty());
      if (k > 0) found.push_back(com::CStr(tags.get({1, k})));
    }
    return found;
  }

  // Parameters are taken by value so that tests can pass literals while the member gets variables.
  // An empty qvapp stands for the fixture's application; a test of a blank one calls the member
  // directly.
  Variant matching(std::string tag_name, Variant domain, Variant types, int32_t maximum, std::string qvapp = "") {
    if (qvapp.empty()) qvapp = application_;
    return data_->ReturnMatchingTagsAsArray(qvapp, tag_name, domain, types, maximum);
  }

  std::string application_;
  // Initialized before the constructor body runs, so the base class must already have made
  // server_.
  com::Ptr<qv::ICDBData> data_ = com::query<qv::ICDBData>(server_);
};

TEST_F(TagQueries, TagExistsTestsTheExactName) {
  std::string name = "MIXER3", lower = "mixer3", empty, missing = "NOSUCH";
  EXPECT_TRUE(data_->TagExists(name));
  EXPECT_FALSE(data_->TagExists(lower));
  EXPECT_FALSE(data_->TagExists(missing));
  EXPECT_FALSE(data_->TagExists(empty));
}

TEST_F(TagQueries, TheGridInterfaceAnswersAsTheDataInterface) {
  const auto grid = com::query<qv::IQorvGrid>(server_);
  // A stored name, an unknown one and an empty one; the two interfaces are compared with each
  // other, not with fixed answers.
  for (std::string name : {"MIXER4", "NOSUCH", ""}) {
    bool grid_exists = false, data_exists = false;
    EXPECT_EQ(data_->TagExists(name), grid->TagExists(name)) << name;
    EXPECT_EQ(data_->GetTagAttributes(name, data_exists), grid->GetTagAttributes(name, grid_exists)) << name;
    EXPECT_EQ(data_exists, grid_exists) << name;
  }
}

TEST_F(TagQueries, RetrieveTagAnswersTheStoredNameOrNothing) {
  const auto grid = com::query<qv::IQorvGrid>(server_);
  for (const auto &[name, expected] : std::vector<std::pair<std::string, std::string>>{
           {"MIXER4", "MIXER4"}, {"NOSUCH", ""}, {"", ""}}) {
    std::string asked = name;
    EXPECT_EQ(expected, grid->RetrieveTag(asked)) << name;
  }
}

TEST_F(TagQueries, GetTagAttributesReadsTheStoredTagOrTheNameAlone) {
  std::string name = "MIXER2", missing = "NOSUCH";
  bool exists = false;
  const std::string text = data_->GetTagAttributes(name, exists);
  EXPECT_TRUE(exists);
  // Cleared first, so that the domain and type read back can only come from the text just put in.
  server_->TagAttributes->Clear();
  server_->TagAttributes->put_AttributeText(text);
  EXPECT_EQ("USER", server_->TagAttributes->get_Domain());
  EXPECT_EQ("DIGITAL", server_->TagAttributes->get_TypeName());

  // Set to true beforehand, so that the false below must come from the call.
  exists = true;
  const std::string alone = data_->GetTagAttributes(missing, exists);
  EXPECT_FALSE(exists);
  // The expected text is built by the same attributes object with nothing but the name set.
  server_->TagAttributes->Clear();
  server_->TagAttributes->put_TagName("NOSUCH");
  EXPECT_EQ(server_->TagAttributes->get_AttributeText(), alone);
}

TEST_F(TagQueries, MatchingTagsByNameDomainTypeAndLimit) {
  const Variant all = Variant::missing();
  struct Case {
    std::string tag_name;
    // A missing or empty domain does not filter. The letter u selects the USER tags, while the
    // full word USER selects none. Types are a comma-separated list compared with case.
    Variant domain, types;
    // With -1 every match is listed; with 2 the listing for MIX ends after MIXER2 although six
    // tags match.
    int32_t maximum;
    Names expected;
  } cases[] = {
      {"MIX", all, all, 2, {"MIXER1", "MIXER2"}},
      {"MIXER", all, all, -1, {"MIXER1", "MIXER2", "MIXER3", "MIXER4", "MIXER5"}},
      {"MIXER", Variant(std::string()), all, -1, {"MIXER1", "MIXER2", "MIXER3", "MIXER4", "MIXER5"}},
      {"mix", all, all, -1, {}},
      {"MIXER", Variant(std::string("u")), all, -1, {"MIXER2", "MIXER4"}},
      {"MIXER", Variant(std::string("USER")), all, -1, {}},
      {"MIXER", all, Variant(std::string("DIGITAL,MESSAGE")), -1, {"MIXER2", "MIXER4", "MIXER5"}},
      {"MIXER", all, Variant(std::string("analog")), -1, {}},
      {"MIXER", Variant(std::string("s")), Variant(std::string("ANALOG")), -1, {"MIXER1", "MIXER3"}},
      {"MIXER3", all, all, -1, {"MIXER3"}},
      // No tag of exactly that name: the listing starts on the next one in name order.
      {"MIXER0", all, all, -1, {}},
      {"MIXE", all, all, -1, {"MIXER1", "MIXER2", "MIXER3", "MIXER4", "MIXER5"}},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(c.expected, names(matching(c.tag_name, c.domain, c.types, c.maximum))) << c.tag_name;
  }
}

TEST_F(TagQueries, MatchingTagsCarryTypeAndAttributes) {
  // Held by value, because the Variant returned by matching() is gone at the end of this
  // statement.
  const com::Array tags = matching("MIXER4", Variant::missing(), Variant::missing(), -1).array();
  // Fatal on failure, since the reads below need element 1 to exist.
  ASSERT_EQ(1, tags.ubound(2));
  EXPECT_EQ("MESSAGE", com::CStr(tags.get({2, 1})));
  std::string name = "MIXER4";
  bool exists = false;
  EXPECT_EQ(data_->GetTagAttributes(name, exists), com::CStr(tags.get({3, 1})));
}

TEST_F(TagQueries, EmptyNameOrApplicationAnswersTheEmptyListUnopened) {
  // The path does not exist and the third pair has a usable name, so a blank on either side must
  // be enough to give the empty list. Spaces count as blank.
  for (const auto &[tag_name, qvapp] : std::vector<std::pair<std::string, std::string>>{
           {"", "/nowhere/at/all"}, {"  ", "/nowhere/at/all"}, {"MIXER", "  "}}) {
    std::string app = qvapp, name = tag_name;
    int32_t maximum = -1;
    Variant domain = Variant::missing(), types = Variant::missing();
    EXPECT_EQ(Names{}, names(data_->ReturnMatchingTagsAsArray(app, name, domain, types, maximum)));
  }
  // Still the application opened by the constructor: none of the calls switched the server to
  // another.
  EXPECT_EQ(application_, server_->CurrentApplication);
}

TEST_F(TagQueries, CreateTagKeepsOrChangesAndReportsRefusals) {
  // Starts with a text so that the empty message after the first call shows that the call cleared
  // it.
  std::string name = "MIXER1", message = "untouched";
  bool exists = false;
  server_->TagAttributes->Clear();
  server_->TagAttributes->put_AttributeText(data_->GetTagAttributes(name, exists));
  server_->TagAttributes->put_Description("Changed mixer");
  std::string wanted = server_->TagAttributes->get_AttributeText();

  // Without edit, an existing tag counts as success but keeps its stored values: the description
  // stays empty until the same call is repeated with edit true.
  bool edit = false;
  EXPECT_TRUE(data_->CreateTag(name, wanted, edit, message));
  EXPECT_EQ("", message);
  EXPECT_EQ("", stored("MIXER1", "TAGDESCR"));
  edit = true;
  EXPECT_TRUE(data_->CreateTag(name, wanted, edit, message));
  EXPECT_EQ("Changed mixer", stored("MIXER1", "TAGDESCR"));

  // The refusal comes back as false with a message, not as an error raised to the caller; edit is
  // still true here.
  std::string bad = "BAD TAG NAME!", text;
  server_->TagAttributes->Clear();
  server_->TagAttributes->put_TagName(bad);
  text = server_->TagAttributes->get_AttributeText();
  EXPECT_FALSE(data_->CreateTag(bad, text, edit, message));
  EXPECT_NE("", message);
}

TEST_F(TagQueries, QueriesLeaveNoTagObjectsBehind) {
  // Taken after the constructor has added its tags, so only handles left by the loop can make a
  // difference.
  const int32_t before = live_handles();
  for (int n = 0; n < 1000; ++n) {
    std::string name = "MIXER2";
    bool exists = false;
    data_->TagExists(name);
    com::query<qv::IQorvGrid>(server_)->RetrieveTag(name);
    data_->GetTagAttributes(name, exists);
    matching("MIXER", Variant::missing(), Variant::missing(), -1);
  }
  EXPECT_EQ(before, live_handles());
}

}  // namespace
