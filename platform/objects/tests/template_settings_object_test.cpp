/*
 * Tests the settings objects of templates, mainly their text form: a tag, DS1 or PR1, followed by
 * the settings that differ from a new object's, joined by semicolons. The tests set members by
 * name, take the text, load it into a second object and compare the two. Loading replaces all
 * settings at once, so those missing from the text return to their defaults. A text that does not
 * read raises error 5 and changes nothing. The last test follows a presentation's text form into
 * the HTML prompt page.
 */
#include <gtest/gtest.h>

#include <limits>

#include "com/array.h"
#include "com/basic.h"
#include "com/create.h"
#include "com/late_binding.h"
#include "com/testing/com_environment.h"
#include "interfaces/string_processing.h"
#include "interfaces/template_data.h"

namespace {

// Tells fill which C++ type to pass, so that a setting receives a value of its own width.
enum class Type { text, integer, long_number };
struct MemberName {
  const char *name;
  Type type;
};

// Every setting of a data source, as late binding names it.
const MemberName replication_members[] = {
    {"Static", Type::integer},         {"Prefix", Type::text},       {"FromValue", Type::text},
    {"ToValue", Type::text},           {"StepValue", Type::text},    {"Suffix", Type::text},
    {"PromptForFile", Type::text},     {"FileName", Type::text},     {"UseSameFileAs", Type::text},
    {"FieldNumber", Type::long_number}, {"BeginLine", Type::long_number}, {"Delimiter", Type::text},
    {"Range", Type::text},             {"Column", Type::text},       {"Scope", Type::long_number},
    {"ConstantValue", Type::text},     {"FunctionName", Type::text}, {"FunctionNumParameters", Type::integer},
    {"FunctionParameters", Type::text}, {"FunctionScriptType", Type::text},
};

// Texts and numbers that a text form must carry through unchanged.
const std::string awkward_texts[] = {";", "=", "%", "a\r\nb", "\t", "", "\x95", "%41;x=y", "DS1;Kind=3", " lead"};
// The ends of the 32-bit range show whether a number is narrowed or loses its sign on the way
// through text.
const int32_t awkward_longs[] = {std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max(), -1, 0};
const int16_t awkward_integers[] = {-32768, 32767, 1, 0};

class TemplateSettings : public com::testing::ComTest {
 protected:
  static com::Variant replication() { return com::CreateObject("QorvCDBObjects.cTemplateReplication"); }
  static com::Variant presentation() { return com::CreateObject("QorvCDBObjects.cTemplatePresentation"); }

  // Kind and every setting, each as text.
  static std::vector<std::string> snapshot(const com::Variant &object) {
    // Kind is not in the member table, because the tests choose it themselves, so it is added
    // here.
    std::vector<std::string> values{com::CStr(com::get(object, "Kind"))};
    for (const MemberName &m : replication_members) values.push_back(com::CStr(com::get(object, m.name)));
    return values;
  }

  // Fills every setting with a different awkward value, shifted by seed.
  static void fill(const com::Variant &object, size_t seed) {
    for (size_t i = 0; i < std::size(replication_members); ++i) {
      const MemberName &m = replication_members[i];
      // Neighbouring settings get different values, and the seed moves them along. With seed 3,
      // Prefix at index 1 picks entry 4, the tab; the remainder wraps longer sums round.
      const size_t pick = i + seed;
      switch (m.type) {
        case Type::text: com::let(object, m.name, awkward_texts[pick % std::size(awkward_texts)]); break;
        case Type::integer: com::let(object, m.name, awkward_integers[pick % std::size(awkward_integers)]); break;
        case Type::long_number: com::let(object, m.name, awkward_longs[pick % std::size(awkward_longs)]); break;
      }
    }
  }

  static std::string text_form(const com::Variant &object) { return com::CStr(com::get(object, "TextForm")); }
  static void set_from_text(const com::Variant &object, const std::string &text) {
    com::call(object, "SetFromText", text);
  }
};

TEST_F(TemplateSettings, EveryKindComesBackEqualFromItsTextForm) {
  // Kinds such as -1 and 100 must also survive, as the text carries the number whatever it is.
  for (int32_t kind : {0, 1, 2, 3, 4, 5, 6, -1, 100}) {
    // Steps of 3 over ten texts give the seeds 0, 3, 6 and 9.
    for (size_t seed = 0; seed < std::size(awkward_texts); seed += 3) {
      com::Variant source = replication();
      com::let(source, "Kind", kind);
      // The mask keeps the shift small and positive: -1 gives 15 and 100 gives 4.
      fill(source, seed + static_cast<size_t>(kind & 0xF));
      const std::string text = text_form(source);
      // Line breaks and tabs must be escaped, so the form stays on one line.
      EXPECT_EQ(text.find_first_of("\r\n\t"), std::string::npos) << text;

      com::Variant copy = replication();
      set_from_text(copy, text);
      EXPECT_EQ(snapshot(copy), snapshot(source)) << "kind " << kind << ": " << text;
      // The copy must also write the identical text, so a form can be compared as a string.
      EXPECT_EQ(text_form(copy), text);
    }
  }
}

TEST_F(TemplateSettings, TextFormHoldsOnlyWhatDiffersFromANewObject) {
  com::Variant source = replication();
  EXPECT_EQ(text_form(source), "DS1");
  com::let(source, "Kind", int32_t{2});
  com::let(source, "FileName", "C:\\data\\tags;1.csv");
  com::let(source, "FieldNumber", int32_t{-3});
  // The semicolon in the file name is written %3B, since a plain one would end the item. The
  // backslashes stay as they are.
  EXPECT_EQ(text_form(source), "DS1;Kind=2;FileName=C:\\data\\tags%3B1.csv;FieldNumber=-3");
  // Names it does not know are passed over; missing ones take a new object's values.
  set_from_text(source, "DS1;Colour=red;Scope=2");
  // Kind was 2 before the call. The text does not mention it, so it falls back to 0.
  EXPECT_EQ(com::CLng(com::get(source, "Kind")), 0);
  EXPECT_EQ(com::CLng(com::get(source, "Scope")), 2);
  EXPECT_EQ(com::CStr(com::get(source, "FileName")), "");
}

TEST_F(TemplateSettings, EmptyTextGivesTheSettingsOfANewObject) {
  com::Variant source = replication();
  com::let(source, "Kind", int32_t{4});
  // Moves the settings away from their defaults first, so that the comparison shows the empty text
  // resets them.
  fill(source, 1);
  set_from_text(source, "");
  EXPECT_EQ(snapshot(source), snapshot(replication()));

  com::Variant prompt = presentation();
  com::let(prompt, "PromptText", "Tag?");
  set_from_text(prompt, "");
  EXPECT_EQ(text_form(prompt), "PR1");
  // The separator's default is a comma rather than an empty text, and the reset must bring that
  // back.
  EXPECT_EQ(com::CStr(com::get(prompt, "ListSeparator")), ",");
}

TEST_F(TemplateSettings, TextThatDoesNotReadFailsWithFiveAndChangesNothing) {
  // The numbers lie one past the ranges of 16 and 32 bits. A fraction, an empty number and a
  // leading blank are refused too, so numbers are read strictly.
  const char *bad_replication[] = {
      "PR1;Kind=1",                // a presentation's text
      "DS1;Prefix=%4",             // an escape cut short
      "DS1;Prefix=%G1",            // no hex digits
      "DS1;Static=32768",          // past an Integer
      "DS1;FieldNumber=2147483648",
      "DS1;Kind=1.5",
      "DS1;Kind=",
      "DS1;Kind= 1",
      "DS1;Prefix",                // an item without "="
      "DS1x",
      "Kind=1",
  };
  com::Variant source = replication();
  com::let(source, "Kind", int32_t{1});
  com::let(source, "Prefix", "T");
  // Taken while Kind and Prefix are set, so that a reset to defaults would show up as a change.
  const std::string before = text_form(source);
  for (const char *text : bad_replication) {
    try {
      set_from_text(source, text);
      ADD_FAILURE() << text;
    } catch (const com::Error &e) {
      EXPECT_EQ(e.number(), 5) << text;
    }
    // Checked after each text, so a partial change is pinned to the one that caused it.
    EXPECT_EQ(text_form(source), before) << text;
  }

  com::Variant prompt = presentation();
  com::let(prompt, "Value", "x");
  // A data source's tag, a number too large for Kind and a cut escape must all leave Value at "x".
  for (const char *text : {"DS1", "PR1;Kind=99999999999", "PR1;Value=%"}) {
    try {
      set_from_text(prompt, text);
      ADD_FAILURE() << text;
    } catch (const com::Error &e) {
      EXPECT_EQ(e.number(), 5) << text;
    }
    EXPECT_EQ(com::CStr(com::get(prompt, "Value")), "x");
  }
}

TEST_F(TemplateSettings, PresentationKeepsItsValueAndSeparatorThroughItsTextForm) {
  com::Variant source = presentation();
  // The separator has to arrive as %3B, because a bare semicolon would end the item and leave it
  // empty.
  set_from_text(source, "PR1;Kind=2;ListSeparator=%3B");
  EXPECT_EQ(com::CStr(com::get(source, "ListSeparator")), ";");
  com::let(source, "PromptText", "Pump = ?");
  com::let(source, "ListText", "a;b;c");
  // Mixes characters that are escaped with the byte 0x95, which goes through unescaped, as the
  // last line shows.
  com::let(source, "Value", "b\r\n\x95");

  com::Variant copy = presentation();
  set_from_text(copy, text_form(source));
  for (const char *member : {"Kind", "PromptText", "ListText", "ListSeparator", "Value"}) {
    EXPECT_EQ(com::CStr(com::get(copy, member)), com::CStr(com::get(source, member))) << member;
  }
  EXPECT_EQ(text_form(copy), "PR1;Kind=2;PromptText=Pump %3D ?;ListText=a%3Bb%3Bc;ListSeparator=%3B;Value=b%0D%0A\x95");
}

TEST_F(TemplateSettings, EveryAnswerPassesThePresentationsCheck) {
  com::Ptr<qv::ITemplatePresentation> prompt = com::create<qv::ITemplatePresentation>("QorvCDBObjects.cTemplatePresentation");
  for (int32_t kind : {0, 1, 3, 7}) {
    prompt->put_Kind(kind);
    for (const char *answer : {"", "anything", "\x01"}) {
      // Filled beforehand to show that CheckAnswer clears the message rather than leaving it
      // alone.
      std::string message = "stale";
      EXPECT_TRUE(prompt->CheckAnswer(answer, message));
      EXPECT_EQ(message, "");
    }
  }
}

// The prompt page reads each variable's field from its presentation's text form.
TEST_F(TemplateSettings, PromptPageShowsTheListOfAPresentationWithItsOwnSeparator) {
  com::Variant list = presentation();
  // Loading the text comes before the two settings below, since it would reset them to their
  // defaults.
  set_from_text(list, "PR1;Kind=1;ListSeparator=%3B");
  com::let(list, "PromptText", "Pump type");
  // Splitting at the semicolon gives two options, "Piston" and "Screw, twin". The default comma
  // would cut inside the second one.
  com::let(list, "ListText", "Piston;Screw, twin");
  // Column 1 describes one variable: its name in row 1 and the presentation's text form in row 2.
  // Slot 0 stays empty both ways.
  com::Array prompts(com::VarType::Variant, {{0, 2}, {0, 1}});
  prompts.set({1, 1}, com::Variant("Type"));
  prompts.set({2, 1}, com::Variant(text_form(list)));
  com::Variant elements;
  const std::string page = com::create<qv::IHTMLGenerate>("QorvLibrary.QorvHTMLGenerate")
                               ->BuildPromptPage("", com::Variant(std::move(prompts)), elements);
  EXPECT_NE(page.find(">Pump type</label>"), std::string::npos) << page;
  EXPECT_NE(page.find("<option value=\"Piston\">Piston</option><option value=\"Screw, twin\">"), std::string::npos)
      << page;
}

}  // namespace
