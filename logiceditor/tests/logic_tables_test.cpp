// The logic tables of a copy of the sample application: the variable names both domains list,
// the rows the editor adds, and what it answers without them.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "cCfgTableSession.h"
#include "logic_sample.h"

namespace exprit {
namespace {

using testing::LogicSample;

// Adds a short way to read the shared list; it shows what the last GatherData loaded, so a test
// gathers first.
class LogicTables : public LogicSample {
 protected:
  std::vector<std::string> shared() {
    std::vector<std::string> names;
    helper_.GetSharedTagList(names);
    return names;
  }
};

TEST_F(LogicTables, GatheringListsBothDomainsAndTheKeywords) {
  ASSERT_EQ(0, helper_.GatherData());
  std::string text;
  helper_.GetTagNames(text, 0);
  EXPECT_EQ("TANK\nPUMP1\nSETPOINT\n", text);
  helper_.GetTagNames(text, 1);
  EXPECT_EQ("OPERATOR\n", text);
  // The key file is found without regard to case.
  EXPECT_EQ(install() + "/key/EN/rxitoken.key", helper_.key_file_path());
  // The two vectors run in parallel: the word at an index has its token number, as text, at the
  // same index.
  std::vector<std::string> keywords, tokens;
  ASSERT_EQ(0, helper_.GetKeyWordVectors(keywords, tokens));
  EXPECT_EQ("NOT", keywords[0]);
  EXPECT_EQ(262, std::stoi(tokens[0]));
  helper_.GetKeyWords(text);
  EXPECT_EQ(0u, text.find("NOT\nOR\nAND\n"));
  // No parenthesis may appear in the text, so key file entries containing one must not reach the
  // word list.
  EXPECT_EQ(std::string::npos, text.find('('));

  // A key file that went missing keeps the earlier load's words.
  std::filesystem::remove(helper_.key_file_path());
  ASSERT_EQ(0, helper_.GatherData());
  std::vector<std::string> again;
  helper_.GetKeyWordVectors(again, tokens);
  EXPECT_EQ(keywords, again);
}

// The values cover a complete subscript, one without its closing bracket, one that starts with a
// bracket, and one with two subscripts.
TEST_F(LogicTables, AnArrayValueIsListedWithAndWithoutItsSubscripts) {
  for (const char *value : {"TANK[10]", "A[1", "[X]LONG", "MOTOR[2][3]"}) {
    cCfgTableSession tables(install(), app());
    EXPECT_GT(tables.InsertVariableRow(value, false).sequence, 0) << value;
  }
  // With its subscript this name has 73 characters, which shows that neither the stored value nor
  // the name cut from it is shortened at that length.
  std::string wide(70, 'W');
  cCfgTableSession(install(), app()).InsertVariableRow(wide + "[1]", false);
  ASSERT_EQ(0, helper_.GatherData());
  // A value with a closed subscript is followed by its text before the first "[": "MOTOR[2][3]"
  // adds "MOTOR", and "[X]LONG" adds an empty name. "A[1" has no "]" and adds nothing. TANK
  // appears twice because the list keeps duplicates.
  EXPECT_EQ((std::vector<std::string>{"TANK", "PUMP1", "SETPOINT", "TANK[10]", "TANK", "A[1", "[X]LONG", "",
                                      "MOTOR[2][3]", "MOTOR", wide + "[1]", wide}),
            shared());
}

TEST_F(LogicTables, TagExistsLooksUpAnArrayElementByItsArray) {
  cCfgTableSession tables(install(), app());
  EXPECT_TRUE(tables.TagExists("TANK[3]"));
  EXPECT_TRUE(tables.TagExists("PUMP1"));
  // Without its subscript this leaves an empty name, which counts as not found.
  EXPECT_FALSE(tables.TagExists("[3]"));
  EXPECT_FALSE(tables.TagExists("NOSUCHTAG"));
}

TEST_F(LogicTables, AddingANameListedInItsDomainAddsNothing) {
  ASSERT_EQ(0, helper_.GatherData());
  // A value no row would have, so that the check below shows the id is left alone when nothing is
  // added.
  std::string rowid = "untouched";
  EXPECT_EQ(0, helper_.AddRXITag("TANK", 0, &rowid));
  EXPECT_EQ("untouched", rowid);
  EXPECT_EQ("TANK PUMP1 SETPOINT", rows("rxitags", "SHARED"));

  // Listed in the shared domain only: the user list gets it, numbered after its rows.
  int32_t sequence = helper_.AddRXITag("TANK", 1, &rowid);
  // OPERATOR holds 10000 in the user domain, so the next row gets 20000; the shared domain's three
  // rows do not count towards it.
  EXPECT_EQ(20000, sequence);
  EXPECT_FALSE(rowid.empty());
  EXPECT_EQ("OPERATOR TANK", rows("rxitags", "USER"));
  // The lists are those of the last gathering: the same name again adds a second row.
  EXPECT_EQ(30000, helper_.AddRXITag("TANK", 1));
  std::string other;
  helper_.AddRXITag("PUMP1", 1, &other);
  EXPECT_NE(rowid, other);
}

TEST_F(LogicTables, ADomainHoldsMoreThanNineNumberedRows) {
  // Each row is numbered 10000 after the last, so the twelfth of a domain needs six digits.
  std::vector<std::string> expected{"OPERATOR"};
  // Starts at 2 because OPERATOR is the domain's first row: V2 gets 20000 and V12 gets 120000.
  for (int i = 2; i <= 12; ++i) {
    std::string name = "V" + std::to_string(i);
    EXPECT_EQ(10000 * i, cCfgTableSession(install(), app()).InsertVariableRow(name, true).sequence) << name;
    expected.push_back(name);
  }
  // Triggers are numbered apart from the variables, and the sample has none in the user domain, so
  // these start at 10000. The same trigger is accepted twelve times.
  for (int i = 1; i <= 12; ++i) {
    EXPECT_EQ(10000 * i, cCfgTableSession(install(), app()).InsertTriggerRow("V2", true, "p", "COMPILED").sequence);
  }
  ASSERT_EQ(0, helper_.GatherData());
  std::vector<std::string> user;
  helper_.GetUserTagList(user);
  // The order must follow the numbers as numbers: compared as text, 100000 comes before 20000,
  // which would put V10 ahead of V2.
  EXPECT_EQ(expected, user);
}

TEST_F(LogicTables, EachTriggerAddedIsARow) {
  std::string first, second;
  // The sample's PUMP1 trigger is the shared domain's first row, so the first one added gets
  // 20000. The user domain has none and starts at 10000 below.
  EXPECT_EQ(20000, helper_.AddRXITrigger("SETPOINT", 0, "level", "COMPILED", &first));
  EXPECT_EQ(30000, helper_.AddRXITrigger("SETPOINT", 0, "level", "COMPILED", &second));
  EXPECT_NE(first, second);
  EXPECT_EQ("PUMP1:pump:INTERPRETED SETPOINT:level:COMPILED SETPOINT:level:COMPILED", rows("rxitrig", "SHARED"));
  EXPECT_EQ(10000, helper_.AddRXITrigger("OPERATOR", 1, "shift", "INTERPRETED"));
}

TEST_F(LogicTables, WithoutTheLogicTasksDefinitionsReadsFailAndWritesAnswerMinusOne) {
  std::string map_path = install() + "/ac/ac2ct.map";
  std::ifstream in(map_path, std::ios::binary);
  std::string map{std::istreambuf_iterator<char>(in), {}};
  // Cuts the map from that entry to its end, so whatever follows the entry goes too.
  map = map.substr(0, map.find("AC \"rxiv.ac\""));
  std::ofstream(map_path, std::ios::binary) << map;
  EXPECT_EQ(com::E_FAIL, helper_.GatherData());
  EXPECT_EQ(-1, helper_.AddRXITag("TANK", 0));
  EXPECT_EQ(-1, helper_.AddRXITrigger("TANK", 0, "p", "COMPILED"));
}

TEST_F(LogicTables, DirectoriesThatOpenNoSessionFailEveryOperation) {
  helper_.SetDirectories(install(), dir_ / "nowhere");
  EXPECT_EQ(com::E_FAIL, helper_.GatherData());
  EXPECT_EQ(-1, helper_.AddRXITag("TANK", 0));
  EXPECT_EQ(-1, helper_.AddRXITrigger("TANK", 0, "p", "COMPILED"));
  EXPECT_EQ(com::E_FAIL, helper_.CreateTag("TANK", 0, ""));
  // The first case has an application directory that does not exist, this one an empty
  // installation path with a good application.
  helper_.SetDirectories("", app());
  EXPECT_EQ(com::E_FAIL, helper_.GatherData());
}

TEST_F(LogicTables, ASessionOfAnotherReleaseCountsAsFailedAndIsClosed) {
  std::string id_path = app() + "/qvapp.id";
  std::ifstream in(id_path, std::ios::binary);
  const std::string id{std::istreambuf_iterator<char>(in), {}};
  size_t release = id.find("Release:");
  ASSERT_NE(std::string::npos, release);
  std::string other = id;
  // Replaces the text up to the line break and keeps the break, so the lines after it stay as they
  // were.
  other.replace(release, other.find('\n', release) - release, "Release: 0.1");
  // The unnamed stream closes at the end of the statement, so the file is complete before the
  // helper reads it.
  std::ofstream(id_path, std::ios::binary) << other;
  EXPECT_EQ(com::E_FAIL, helper_.GatherData());
  EXPECT_EQ(-1, helper_.AddRXITrigger("TANK", 0, "p", "COMPILED"));
  std::ofstream(id_path, std::ios::binary) << id;
  // The same helper works again once the file is restored, so the failed attempts left nothing
  // that blocks a later session.
  EXPECT_EQ(0, helper_.GatherData());
}

}  // namespace
}  // namespace exprit
