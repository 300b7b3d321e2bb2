// Creating and changing tags under the choices for a tag that exists and the attribute rules,
// with the hub and a sink in processes of their own.
#include <gtest/gtest.h>

#include <map>

#include "com/basic.h"
#include "hub_sink.h"
#include "interfaces/tag_writes.h"
#include "sessions/ErrorCodes.h"
#include "tag_table_fixture.h"

namespace {

using cdbserver::ErrorDescription;
using cdbserver::testing::HubSink;
using com::Variant;

using Attributes = std::map<std::string, std::string>;

// FLOW of the sample as it is stored.
const Attributes flow{{"TAGDOMAIN", "SHARED"}, {"TAGTYPE", "ANALOG"},   {"TAGDESCR", "Outlet flow"},
                      {"TAGPERWHEN", "NONE"}, {"TAGCHGBITS", "OFF"}, {"TAGMSGLEN", "0"}};

// Works on a copy, so the base set stays as it is for the next case. A column in changes replaces
// the one there or is added: flow with a TAGDIMEN has seven entries instead of six.
Attributes with(Attributes attributes, const Attributes &changes) {
  for (const auto &[column, value] : changes) attributes[column] = value;
  return attributes;
}

// Runs CreateTag on the server object and reads the outcome back from the tag table with stored,
// so a test checks both the answer and what was written.
class TagCreation : public cdbserver::testing::TagTable {
 protected:
  TagCreation() {
    std::string application = app();
    // CreateTag is given no application, so one has to be open before the first call.
    server_->OpenQvapp(application);
  }
  // An attribute text: every item given, its value escaped, the others empty.
  std::string text_of(const Attributes &attributes) {
    std::string text;
    // The order is fixed here and not taken from the map, which sorts its keys. A difference
    // reported by the server lists its items in this order.
    for (const char *column : {"TAGNAME", "TAGDOMAIN", "TAGTYPE", "TAGDIMEN", "TAGDESCR", "TAGPERWHEN", "TAGCHGBITS",
                               "TAGDEFAULT", "TAGMSGLEN"}) {
      auto found = attributes.find(column);
      const std::string value = found != attributes.end() ? found->second : "";
      // Escaping keeps a comma or equals sign inside a value from being read as a separator:
      // "Main, outlet" goes in as "Main%2C outlet". A column missing from the map still appears,
      // as in "TAGDIMEN=".
      text += std::string(text.empty() ? "" : ",") + column + "=" + server_->Strings->Escape(value, Variant(",="));
    }
    return text;
  }
  int32_t create(const std::string &name, const Attributes &attributes, int32_t tag_write, int32_t rules = 0,
                 Variant *message = nullptr) {
    std::string field = "TAG";
    Variant omitted = Variant::missing();
    // Without a message the argument is passed as missing, as by a caller that leaves it out.
    return server_->CreateTag(name, text_of(attributes), tag_write, field, message != nullptr ? *message : omitted,
                              rules);
  }
  // The error that a creation raises.
  com::Error refused(const std::string &name, const Attributes &attributes, int32_t tag_write, Variant *message,
                     std::string field = "TAG") {
    // Hands the error back so that the test can check number, description and source. When nothing
    // is raised the test fails here, and the error with number 0 lets the caller's checks go on.
    try {
      int32_t rules = 0;
      server_->CreateTag(name, text_of(attributes), tag_write, field, *message, rules);
    } catch (const com::Error &error) {
      return error;
    }
    ADD_FAILURE() << "no error";
    return com::Error(0, "", "");
  }
};

TEST_F(TagCreation, ANewTagGetsAllItsAttributesWhateverTheRulesAndEvent4) {
  HubSink sink;
  Variant message("before");
  const Attributes wanted{{"TAGDOMAIN", "shared"}, {"TAGTYPE", "message"}, {"TAGDIMEN", "10"},
                          {"TAGDESCR", "A new one"}, {"TAGPERWHEN", "NONE"}, {"TAGCHGBITS", "ON"},
                          {"TAGDEFAULT", "hello"}, {"TAGMSGLEN", "40"}};
  std::string field = "TAG";
  // 4095 sets the twelve lowest bits, which include all the rule bits from 4 to 2048 used further
  // down. A new tag must ignore them.
  int32_t rules = 4095;
  // The blanks around the name and the lower case of domain and type are there to be normalized,
  // as stored_as shows. The answer 0 means that the tag was written, and message is emptied.
  EXPECT_EQ(0, server_->CreateTag("  NEWTAG ", text_of(wanted), qv::QV6AbortIfDiff, field, message, rules))
      << com::CStr(message);
  EXPECT_EQ("", com::CStr(message));
  const Attributes stored_as{{"TAGDOMAIN", "SHARED"}, {"TAGTYPE", "MESSAGE"}, {"TAGDIMEN", "10"},
                             {"TAGDESCR", "A new one"}, {"TAGPERWHEN", "NONE"}, {"TAGCHGBITS", "ON"},
                             {"TAGDEFAULT", "hello"}, {"TAGMSGLEN", "40"}};
  for (const auto &[column, value] : stored_as) EXPECT_EQ(value, stored("NEWTAG", column)) << column;
  ASSERT_TRUE(sink.received(1));
  EXPECT_EQ("5(2):" + app() + ",NEWTAG\n", sink.log());
}

TEST_F(TagCreation, AnExistingTagThatIsKeptOrAlreadyAsWantedIsNotWritten) {
  HubSink sink;
  Variant message("untouched");
  // The answer 1 means that the tag was there and nothing was written. Here the description
  // differs, but the choice is to keep the tag; in the loop nothing differs, so the choice makes
  // no difference.
  EXPECT_EQ(1, create("FLOW", with(flow, {{"TAGDESCR", "Other"}}), qv::QV6KeepExisting, 0, &message));
  for (int32_t tag_write : {0, 1, 2, 5}) {
    EXPECT_EQ(1, create("FLOW", flow, tag_write, 0, &message)) << tag_write;
  }
  EXPECT_EQ("untouched", com::CStr(message));
  EXPECT_EQ("Outlet flow", stored("FLOW", "TAGDESCR"));
  // An event that is not sent cannot be waited for, so a marker is sent last. Had one of the calls
  // above sent an event, the log would hold more than the marker's line.
  server_->SendTagEvent(qv::CDB_ADDED_TAG, "app", "MARK");
  ASSERT_TRUE(sink.received(1));
  EXPECT_EQ("5(2):app,MARK\n", sink.log());
}

TEST_F(TagCreation, ADifferenceRefusedWithItsItemsInOneValueAndNothingWritten) {
  Variant message("untouched");
  // The blank after FLOW and the "=" in the field name are deliberate: the source must show the
  // name trimmed and the field as FIELD%3D1.
  com::Error error = refused("FLOW ", with(flow, {{"TAGDESCR", "Main, outlet"}, {"TAGDIMEN", "4"}}),
                             qv::QV6AbortIfDiff, &message, "FIELD=1");
  EXPECT_EQ(535, error.number());
  EXPECT_EQ(ErrorDescription(535), error.description());
  const std::string source = error.source();
  const std::string lead = "cqorv6:CreateTag||Return Value = 0,FldName=FIELD%3D1,FldValue=FLOW,TagDiff=";
  ASSERT_EQ(0u, source.find(lead)) << source;
  // The list of differences is escaped as a whole, so it holds no bare comma or equals sign and
  // stays a single value of the source text.
  const std::string difference = source.substr(lead.size());
  EXPECT_EQ(std::string::npos, difference.find('=')) << difference;
  EXPECT_EQ(std::string::npos, difference.find(',')) << difference;
  EXPECT_NE(std::string::npos, difference.find("TAGDIMEN\t<>4")) << difference;
  // The items split back after the value is unescaped.
  std::string items = server_->Strings->Unescape(difference);
  // Each item is the column, a tab, the stored value, "<>" and the wanted value; TAGDIMEN has
  // nothing stored. One unescaping frees the comma between the items, while the comma inside the
  // description was escaped twice and remains as %2C, so splitting at commas is still right.
  EXPECT_EQ("TAGDIMEN\t<>4,TAGDESCR\tOutlet flow<>Main%2C outlet", items);
  EXPECT_EQ("untouched", com::CStr(message));
  EXPECT_EQ("Outlet flow", stored("FLOW", "TAGDESCR"));
}

TEST_F(TagCreation, TheRulesDecideWhichAttributesOfAnExistingTagChange) {
  const Attributes base{{"TAGDOMAIN", "SHARED"}, {"TAGTYPE", "MESSAGE"}, {"TAGDIMEN", "10,5"},
                        {"TAGDESCR", "Stored"},  {"TAGPERWHEN", "NONE"}, {"TAGCHGBITS", "OFF"},
                        {"TAGDEFAULT", "0"},     {"TAGMSGLEN", "20"}};
  // A tag is created with the attributes in stored and then written again with those in wanted
  // under tag_write and rules; column must afterwards hold result.
  struct Case {
    const char *what;
    Attributes stored, wanted;
    int32_t tag_write, rules;
    std::string column, result;
  };
  const Attributes other{{"TAGDESCR", "Wanted"}, {"TAGDEFAULT", "7"}, {"TAGDIMEN", "20,3"}, {"TAGMSGLEN", "80"}};
  // The rules come in pairs of bits: 4 and 8 for the sizes, 256 and 512 for the default, 1024 and
  // 2048 for the message length. With 4 | 8, "10,5" against "20,3" gives "20,5", as the larger
  // size is taken at each position. With 256 alone the default 0 is overwritten by 7, while both
  // bits together keep it. Any rule other than 0 leaves the attributes without a rule as stored,
  // so the description stays "Stored".
  const Case cases[] = {
      {"no rules rewrite everything", base, with(base, other), qv::QV6ModifyExisting, 0, "TAGDESCR", "Wanted"},
      {"bit 8 alone changes nothing", base, with(base, other), qv::QV6ModifyExisting, 8, "TAGDIMEN", "10,5"},
      {"a default that is not blank stays", base, with(base, other), 2, 256 | 512, "TAGDEFAULT", "0"},
      {"a blank default is replaced", with(base, {{"TAGDEFAULT", ""}}), with(base, other), 2, 256 | 512, "TAGDEFAULT", "7"},
      {"a default without its partner", base, with(base, other), 2, 256, "TAGDEFAULT", "7"},
      {"a longer message length", base, with(base, other), 2, 1024 | 2048, "TAGMSGLEN", "80"},
      {"a shorter message length stays", with(base, {{"TAGMSGLEN", "80"}}), with(base, {{"TAGMSGLEN", "20"}}), 2,
       1024 | 2048, "TAGMSGLEN", "80"},
      {"the larger of each size", base, with(base, other), 2, 4 | 8, "TAGDIMEN", "20,5"},
      {"sizes of another count stay", with(base, {{"TAGDIMEN", "10"}}), with(base, {{"TAGDIMEN", "4,4"}}), 2, 4 | 8,
       "TAGDIMEN", "10"},
      {"a rule leaves the others", base, with(base, other), 2, 4 | 8, "TAGDESCR", "Stored"},
      {"another choice writes the tag back", base, with(base, other), 3, 0, "TAGDESCR", "Stored"},
  };
  int n = 0;
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    // A name of its own for each case, RULED1 to RULED11, keeps a case from meeting the tag of an
    // earlier one.
    const std::string name = "RULED" + std::to_string(++n);
    ASSERT_EQ(0, create(name, c.stored, qv::QV6AbortIfDiff));
    // Made after the first creation, so that the log holds just the event of the second call.
    HubSink sink;
    EXPECT_EQ(0, create(name, c.wanted, c.tag_write, c.rules));
    EXPECT_EQ(c.result, stored(name, c.column));
    // The change event comes and the answer is 0 even where the attribute keeps its stored value,
    // since the tag is written back in every case here.
    ASSERT_TRUE(sink.received(1));
    EXPECT_EQ("6(2):" + app() + "," + name + "\n", sink.log());
  }
}

TEST_F(TagCreation, ARefusedTagRaises524WithTheValidationsDetailAlsoInErrMessage) {
  Variant message("before");
  com::Error error = refused("BADTYPE", {{"TAGDOMAIN", "SHARED"}, {"TAGTYPE", "NOSUCH"}}, qv::QV6AbortIfDiff, &message);
  EXPECT_EQ(524, error.number());
  EXPECT_EQ(ErrorDescription(524), error.description());
  // The library's message stands before "||" and as Msg, without commas.
  const std::string detail = com::CStr(message);
  // The text before "||" is the validation message alone. It has to be free of commas because it
  // is repeated as the Msg item of a list separated by commas.
  const std::string validation = detail.substr(0, detail.find("||"));
  EXPECT_FALSE(validation.empty());
  EXPECT_EQ(std::string::npos, validation.find(','));
  EXPECT_EQ(validation +
                "||Return Value = -17,FldName=TAG,FldValue=BADTYPE,ValFldName=TAGTYPE,ValFldValue=NOSUCH,Msg=" +
                validation,
            detail);
  // The source is the method name followed directly by the same detail that message receives.
  EXPECT_EQ("cqorv6:CreateTag" + detail, error.source());
  // For a tag that does not exist stored answers an empty text, even for its name.
  EXPECT_EQ("", stored("BADTYPE", "TAGNAME"));
}

TEST_F(TagCreation, ATagEditThatFailsRaises524WithErrorEditingTag) {
  // Makes lgtgedit end with exit code 1, so that the change from ANALOG to FLOAT fails in the tag
  // edit and not in the validation, which accepts the type.
  dir_.write("install/bin/lgtgedit.steer", "check exit 1\n");
  Variant message;
  com::Error error = refused("FLOW", with(flow, {{"TAGTYPE", "FLOAT"}}), qv::QV6ModifyExisting, &message);
  EXPECT_EQ(524, error.number());
  // Here the fixed text takes the place of the validation message, and the return value is -24
  // where a failed validation gives -17.
  EXPECT_EQ(0u, error.source().find("cqorv6:CreateTagError Editing Tag||Return Value = -24,FldName=TAG,FldValue=FLOW,"))
      << error.source();
  EXPECT_NE(std::string::npos, error.source().find(",Msg=Error Editing Tag")) << error.source();
  // The failed edit leaves the stored type as it was.
  EXPECT_EQ("ANALOG", stored("FLOW", "TAGTYPE"));
}

TEST_F(TagCreation, WithNoKeyLabelledOffATagWrittenWithTheFlagOffGetsAnEmptyChangeBitsAttribute) {
  ASSERT_EQ(0, create("PLAIN", {{"TAGDOMAIN", "SHARED"}, {"TAGTYPE", "ANALOG"}, {"TAGCHGBITS", "OFF"}},
                      qv::QV6AbortIfDiff));
  EXPECT_EQ("", stored("PLAIN", "TAGCHGBITS"));
  // Shows that the empty attribute above is really stored so, since a missing tag would give an
  // empty text as well.
  EXPECT_EQ("PLAIN", stored("PLAIN", "TAGNAME"));
}

TEST_F(TagCreation, LargerDimensionKeepsTheLargerSizeAtEachSubscript) {
  // Compared position by position: 20 over 10, then 5 over 3.
  EXPECT_EQ("20,5", server_->LargerDimension("10,5", "20,3"));
  // With different numbers of subscripts nothing is compared and the first argument is answered.
  EXPECT_EQ("10", server_->LargerDimension("10", "4,4"));
  EXPECT_EQ("", server_->LargerDimension("", ""));
  // A rule counts as set only when all its bits are in the second argument: 12 is contained in 28,
  // but 8 holds just one of the two bits of 12.
  EXPECT_TRUE(server_->IsModRuleSet(4 | 8, 4 | 8 | 16));
  EXPECT_FALSE(server_->IsModRuleSet(4 | 8, 8));
}

}  // namespace
