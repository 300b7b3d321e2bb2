/*
 * Exercises the string, record path, file, GUID, icon and clipboard objects through their COM
 * interfaces, each created by its ProgID. Lists of texts come as arrays whose items start at index
 * 1, with slot 0 unused; name/value lists are two-dimensional, with names in row 1, values in row
 * 2 and columns from 1. Two helpers turn these shapes into plain vectors, so that a case compares
 * a whole result at once. The file tests work in a TempDir and often compare what the object
 * reports with what is on disk, mixing letter case and separators in the paths.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "com/array.h"
#include "com/basic.h"
#include "com/create.h"
#include "com/late_binding.h"
#include "com/testing/com_environment.h"
#include "forms/clipboard.h"
#include "interfaces/clipboard.h"
#include "interfaces/record_path.h"
#include "interfaces/string_processing.h"
#include "temp_dir.h"

namespace {

class UtilityObjects : public com::testing::ComTest {
 protected:
  // Created anew for each test, since gtest builds a fixture object per test. The base class is
  // constructed before this member, so its set-up precedes the create call.
  com::Ptr<qv::IStringProcessing> strings_ = com::create<qv::IStringProcessing>("QorvLibrary.CStringProcessing");
};

// Slot 0 is read too, so an expected list begins with "": a split of "x" compares as {"", "x"},
// and a list with no items as {""}.
std::vector<std::string> elements(const com::Variant &list) {
  std::vector<std::string> texts;
  for (int32_t i = 0; i <= list.array().ubound(); ++i) texts.push_back(com::CStr(list.array().get({i})));
  return texts;
}

TEST_F(UtilityObjects, SplitCountsItemsFromOneAndJoinGivesThemBack) {
  // Three commas in "a,,b," make four items, the last one empty, while the empty text makes none.
  // Join must give the exact text back, so empty items cannot be dropped.
  const std::pair<const char *, std::vector<std::string>> cases[] = {
      {"a,,b,", {"", "a", "", "b", ""}}, {"", {""}}, {"x", {"", "x"}}};
  for (const auto &[text, items] : cases) {
    com::Variant list = strings_->Split(text, com::Variant::missing());
    EXPECT_EQ(elements(list), items) << text;
    EXPECT_EQ(strings_->Join(list, com::Variant::missing()), text);
  }
  // A longer delimiter is matched as a whole: "1||2" has two items, with no empty one between the
  // bars.
  EXPECT_EQ(elements(strings_->Split("1||2", com::Variant("||"))), (std::vector<std::string>{"", "1", "2"}));
  com::Variant list = strings_->Split("TAG,DESC", com::Variant::missing());
  EXPECT_TRUE(strings_->ArrayContains(list, "DESC"));
  EXPECT_FALSE(strings_->ArrayContains(list, "desc"));
  // The first of equal items counts, so "A" is found at 1 and not at 3. As items start at 1, 0 is
  // free to mean that there is no match.
  EXPECT_EQ(strings_->ArrayIndex(strings_->Split("A,B,A", com::Variant::missing()), "A"), 1);
  EXPECT_EQ(strings_->ArrayIndex(list, "DESC"), 2);
  EXPECT_EQ(strings_->ArrayIndex(list, "desc"), 0);
  EXPECT_EQ(strings_->CountOf("a|b||c", "|"), 3);
  // Matches do not overlap: "aaaa" holds "aa" twice, not three times. An empty search text counts
  // 0.
  EXPECT_EQ(strings_->CountOf("aaaa", "aa"), 2);
  EXPECT_EQ(strings_->CountOf("abc", ""), 0);
  EXPECT_EQ(strings_->RemoveTrailingDelimiter("2,4,", com::Variant::missing()), "2,4");
}

TEST_F(UtilityObjects, ItemTextsAndNameValueArrays) {
  com::Variant names = strings_->Split("TAG,DESC,TAG", com::Variant::missing());
  // The empty first element fills slot 0, so that "T1" at index 1 lines up with the first "TAG"
  // from Split.
  com::Variant values(com::Array::of(com::VarType::Variant, {com::Variant(), "T1", "a,b=c", "second"}));
  std::string text = strings_->BuildItems(names, values);
  // The comma and the equals sign inside a value become %2C and %3D; left bare they would read as
  // separators. The repeated name TAG is kept as an item of its own.
  EXPECT_EQ(text, "TAG=T1,DESC=a%2Cb%3Dc,TAG=second");
  com::Variant pairs = strings_->ItemsToArray(text);
  EXPECT_EQ(pairs.array().ubound(1), 2);
  EXPECT_EQ(pairs.array().ubound(2), 3);
  // With a repeated name the first column wins, so TAG gives "T1" and not "second". A name that is
  // not there gives "" when no default is passed.
  EXPECT_EQ(strings_->LookupValue(pairs, "TAG", com::Variant::missing()), "T1");
  EXPECT_EQ(strings_->LookupValue(pairs, "DESC", com::Variant::missing()), "a,b=c");
  EXPECT_EQ(strings_->LookupValue(pairs, "NONE", com::Variant::missing()), "");
  EXPECT_EQ(strings_->FindInRow(pairs, 1, "DESC"), 2);
  EXPECT_EQ(strings_->FindInRow(pairs, 1, "desc"), 0);
  // The array holds the unescaped "a,b=c", so turning it back into items has to escape it again to
  // match the text.
  EXPECT_EQ(strings_->ArrayToItems(pairs), text);
  // An upper bound of 0 means no columns, so a loop from 1 does not run.
  EXPECT_EQ(strings_->ItemsToArray("").array().ubound(2), 0);
}

// Builds the shape that Split returns. The empty text put in front moves the names to index 1, and
// the copy starts at 1, which leaves slot 0 as an unset Variant; elements reads that as "". With
// no names the upper bound is 0.
com::Variant list(std::vector<std::string> names) {
  names.insert(names.begin(), std::string());
  com::Array array = com::Array::of_strings(names);
  com::Array variants(com::VarType::Variant, {{0, array.ubound()}});
  for (int32_t i = 1; i <= array.ubound(); ++i) variants.set({i}, array.get({i}));
  return com::Variant(std::move(variants));
}

// The columns from 1 of a name/value array as name=value texts.
std::vector<std::string> pairs(const com::Variant &array) {
  std::vector<std::string> texts;
  // Column 0 is unused and is skipped. A name with an empty value comes out as "X=".
  for (int32_t k = 1; k <= array.array().ubound(2); ++k) {
    texts.push_back(com::CStr(array.array().get({1, k})) + "=" + com::CStr(array.array().get({2, k})));
  }
  return texts;
}

TEST_F(UtilityObjects, ListsOfVariableNames) {
  using Names = std::vector<std::string>;
  // Stands for an optional argument that the caller left out.
  const com::Variant none = com::Variant::missing();
  // With false a repeated name is listed once, and with true each time it occurs. Names that
  // differ only in letter case are different, so A,B joined with b,C,A gives A,B,b,C in order of
  // first appearance. An empty "{}" and a mark that is never closed, as in "<<y", give no name.
  const std::pair<com::Variant, Names> cases[] = {
      {strings_->ScanVariables("{A} x {B} {A} {%TAG%} {", com::Variant(false), none, none), {"", "A", "B", "%TAG%"}},
      {strings_->ScanVariables("{A}{A}{}", com::Variant(true), none, none), {"", "A", "A"}},
      {strings_->ScanVariables("{a} {A}", none, none, none), {"", "a", "A"}},
      {strings_->ScanVariables("<<x>> <<y", com::Variant(false), com::Variant("<<"), com::Variant(">>")), {"", "x"}},
      {strings_->ScanVariables("no names", com::Variant(false), none, none), {""}},
      {strings_->UnionLists(list({"A", "B"}), list({"b", "C", "A"}), com::Variant(false)), {"", "A", "B", "b", "C"}},
      {strings_->UnionLists(list({"A"}), list({"A"}), com::Variant(true)), {"", "A", "A"}},
      {strings_->UnionLists(list({}), list({"X"}), none), {"", "X"}},
      {strings_->Split("a,,b,", none), {"", "a", "", "b", ""}},
      {strings_->PathSplit("ALARMS/SHARED/AL_DEF", none), {"", "ALARMS", "SHARED", "AL_DEF"}},
  };
  for (const auto &[result, names] : cases) EXPECT_EQ(elements(result), names);
  EXPECT_TRUE(strings_->ArrayContains(list({"Tank", "Pump"}), "Pump"));
  EXPECT_FALSE(strings_->ArrayContains(list({"Tank", "Pump"}), "pump"));
  // The error is caught by hand because its number is checked as well; ADD_FAILURE reports the
  // case where an empty opening mark raises nothing.
  try {
    strings_->ScanVariables("{A}", none, com::Variant(""), none);
    ADD_FAILURE() << "no error";
  } catch (const com::Error &error) {
    EXPECT_EQ(error.number(), 5);
  }
}

TEST_F(UtilityObjects, AuthorsFieldAndAttributeLists) {
  using Pairs = std::vector<std::string>;
  // Quotes protect commas and equals signs, and a doubled quote stands for one. Blanks around a
  // name go, but those around an unquoted value stay, so "Y= 2 " keeps both. An unclosed quote
  // runs to the end of the text, an empty item between commas is skipped, and %41 is not decoded.
  const std::pair<const char *, Pairs> cases[] = {
      {"DESC='Tank, {N}',UNIT=m,X", {"DESC=Tank, {N}", "UNIT=m", "X="}},
      {" DESC = 'it''s = ok' , Y= 2 ", {"DESC=it's = ok", "Y= 2 "}},
      {"DESC={%AB%} 50%41", {"DESC={%AB%} 50%41"}},
      {"A='unclosed, still", {"A=unclosed, still"}},
      {"A=1,,B=", {"A=1", "B="}},
      {"", {}},
  };
  for (const auto &[text, expected] : cases) {
    com::Variant fields = strings_->ParseFieldList(com::Variant(text), com::Variant(false));
    // The two rows are there even for the empty text, so code that reads the bounds needs no
    // special case.
    EXPECT_EQ(fields.array().ubound(1), 2) << text;
    EXPECT_EQ(pairs(fields), expected) << text;
    EXPECT_EQ(pairs(strings_->ParseAttributeList(com::Variant(text))), expected) << text;
  }
  // A null field list reads as one with no fields and raises no error.
  EXPECT_EQ(pairs(strings_->ParseFieldList(com::Variant::null(), com::Variant::missing())), Pairs{});
  com::Variant fields = strings_->ParseFieldList(com::Variant("TAG=T1,DESC=d"), com::Variant::missing());
  EXPECT_EQ(strings_->FindInRow(fields, 1, "DESC"), 2);
  EXPECT_EQ(strings_->FindInRow(fields, 1, "UNIT"), 0);
  EXPECT_EQ(strings_->FindInRow(fields, 1, "desc"), 0);
}

TEST_F(UtilityObjects, FilteredValuesReadBackFromARecordPath) {
  // The first text holds each of the five characters to be filtered. The second looks like an
  // escape: unless the percent sign itself were escaped, it would be read back as "50A".
  const std::string value = "a/b\\c!d=e@f", percent = "50%41";
  auto path = com::create<qv::IRecordPath>("QorvCDBObjects.cRecordPath");
  path->SetPathText("/apps/p/ALARMS/SHARED/AL_DEF!NAME=" + strings_->FilterPathCharacters("\\/!=@", value) +
                    ",DESC=" + strings_->FilterPathCharacters("\\/!=@", percent));
  com::Variant level(int32_t{1}), names, values, filter;
  std::string table;
  path->Level(level, table, names, values, filter);
  EXPECT_EQ(table, "AL_DEF");
  // The path object must undo exactly what the string object escaped, so this fails if either side
  // changes its escaping alone.
  EXPECT_EQ(elements(values), (std::vector<std::string>{"", value, percent}));
  EXPECT_EQ(strings_->FilterPathCharacters("\\/!=@", "plain text"), "plain text");
}

TEST_F(UtilityObjects, TextHelpers) {
  // The second argument is a set of characters and not a phrase: the blank alone is enough for a
  // match. An empty set matches nothing.
  EXPECT_TRUE(strings_->ContainsAnyOf("Tank 1", " ."));
  EXPECT_FALSE(strings_->ContainsAnyOf("Tank1", " ."));
  EXPECT_FALSE(strings_->ContainsAnyOf("Tank1", ""));
  // The closing brace is part of the search text, which keeps {PressureMax} from being changed as
  // well.
  EXPECT_EQ(strings_->ReplaceAll("{Pressure}/{PressureMax}", "{Pressure}", "7"), "7/{PressureMax}");
  EXPECT_EQ(strings_->ReplaceAll("aXbX", "", "y"), "aXbX");
  EXPECT_EQ(strings_->ReplaceAll("Tank", "t", "x"), "Tank");
  // One delimiter is removed per call, so "a,b,," keeps its second-last comma.
  EXPECT_EQ(strings_->RemoveTrailingDelimiter("a,b,,", com::Variant(",")), "a,b,");
  EXPECT_EQ(strings_->ToText(com::Variant()), "");
  EXPECT_EQ(strings_->ToText(com::Variant(2.5)), "2.5");
}

TEST_F(UtilityObjects, ErrorTextsAreReadAfterTheFirstSeparator) {
  // Pairs start after the first "||", so the comma in "a,b" separates nothing and the later "||"
  // stays in its value. A value starts after the first equals sign, which leaves "x=y||z" whole,
  // and %2C is decoded only once the commas have split the pairs.
  com::Variant pairs = strings_->ParseErrorText("a,b||Return Value=-5, FldName = A%2CB ,Msg=x=y||z,Bare");
  const std::pair<const char *, const char *> items[] = {
      {"Return Value", "-5"}, {"FldName", "A,B"}, {"Msg", "x=y||z"}, {"Bare", ""}};
  // An assertion that ends the test, because the loop below would otherwise read columns that may
  // not exist.
  ASSERT_EQ(pairs.array().ubound(2), 4);
  for (int32_t k = 1; k <= 4; ++k) {
    EXPECT_EQ(com::CStr(pairs.array().get({1, k})), items[k - 1].first);
    EXPECT_EQ(com::CStr(pairs.array().get({2, k})), items[k - 1].second);
  }
  // A default that no ordinary value equals lets a caller tell a missing name from an empty value:
  // TagDiff gives the NUL character, Bare gives "". The length is passed explicitly because a
  // literal would end at the NUL.
  EXPECT_EQ(strings_->LookupValue(pairs, "TagDiff", com::Variant(std::string(1, '\0'))), std::string(1, '\0'));
  EXPECT_EQ(strings_->LookupValue(pairs, "Bare", com::Variant(std::string(1, '\0'))), "");
  EXPECT_EQ(strings_->ParseErrorText("no separator, here").array().ubound(2), 0);
}

TEST_F(UtilityObjects, LargestAndSmallestTakeNumbersOnly) {
  // Shows that the comparison is by number: compared as texts, "8" would be the largest and "20"
  // the smallest.
  com::Variant values(com::Array::of(com::VarType::Variant, {"8", int32_t{3}, int32_t{20}}));
  EXPECT_EQ(strings_->Largest(values), 20);
  EXPECT_EQ(strings_->Smallest(values), 3);
  // The same method called by name through late binding; the result comes back as a Variant and is
  // converted before the comparison.
  EXPECT_EQ(com::CDbl(com::call(com::Variant(strings_), "Largest", values)), 20);
  try {
    strings_->Largest(com::Variant(com::Array::of(com::VarType::Variant, {"8", "eight"})));
    ADD_FAILURE() << "no error";
  } catch (const com::Error &error) {
    EXPECT_EQ(error.number(), 13);
  }
}

TEST_F(UtilityObjects, EscapeAndConversions) {
  // Each escaped character becomes a percent sign and its two-digit hexadecimal code, "/" being 2F
  // and "!" 21.
  EXPECT_EQ(strings_->Escape("a/b!c", com::Variant::missing()), "a%2Fb%21c");
  EXPECT_EQ(strings_->Unescape("a%2Fb%21c"), "a/b!c");
  EXPECT_EQ(strings_->Escape("1,2", com::Variant(",=")), "1%2C2");
  EXPECT_EQ(strings_->ToText(com::Variant::null()), "");
  EXPECT_EQ(strings_->ToText(com::Variant(int32_t{12})), "12");
  EXPECT_EQ(strings_->ReplaceAll("a||b", "||", " "), "a b");
  EXPECT_EQ(strings_->CleanPath(" /apps/p/ "), "/apps/p");
}

TEST_F(UtilityObjects, FileRoutinesGoThroughThePathLayer) {
  TempDir root;
  root.write("Install/qvbuild.id", "x");
  auto files = com::create<qv::IFileRoutines>("QorvLibrary.cFileRoutines");
  EXPECT_TRUE(files->FileExists(root / "Install/qvbuild.id"));
  // Backslashes and other letter case must reach the same file, even where the file system itself
  // tells upper from lower case.
  EXPECT_TRUE(files->FileExists(root.path() + "\\INSTALL\\QVBUILD.ID"));
  // A directory exists but does not count as a file.
  EXPECT_FALSE(files->FileExists(root / "Install"));
  EXPECT_FALSE(files->FileExists(root / "Install/other.id"));
  EXPECT_FALSE(files->FileExists(""));
  EXPECT_EQ(files->BaseName("C:\\apps\\al_def.ac"), "al_def");
  EXPECT_EQ(files->BaseName("/apps/p/notes"), "notes");
  EXPECT_EQ(files->DirectoryName("/apps/p/notes.txt"), "/apps/p");
  EXPECT_EQ(files->DirectoryName("notes.txt"), "");
}

TEST_F(UtilityObjects, FileNamesAndWholeFiles) {
  auto files = com::create<qv::IFileRoutines>("QorvLibrary.cFileRoutines");
  // One trailing separator is removed and no more: "/x//" becomes "/x/".
  const std::pair<const char *, const char *> normalised[] = {
      {"/x/app/", "/x/app"}, {"C:\\QV\\", "C:\\QV"}, {"/x/app", "/x/app"}, {"/x//", "/x/"}, {"", ""}};
  for (const auto &[path, expected] : normalised) EXPECT_EQ(files->NormalisePath(path), expected) << path;
  // The extension is what follows the last dot of the last path part, in its own letter case. A
  // dot in a directory name does not count, and a dot at the very end gives "".
  const std::pair<const char *, const char *> extensions[] = {
      {"a.MDB", "MDB"}, {"/x/b.tar.gz", "gz"}, {"/x.d/name", ""}, {"C:\\x.d\\name.", ""}, {"noext", ""}};
  for (const auto &[path, expected] : extensions) EXPECT_EQ(files->Extension(path), expected) << path;

  TempDir root;
  // Mixed line ends and the byte 0x95, which is not valid UTF-8 by itself, would show any
  // conversion on the way through.
  root.write("App/APPOBJ/Notes.txt", "one\r\ntwo\n\x95\r\n");
  EXPECT_EQ(files->ReadTextFile(root.path() + "\\app\\appobj\\NOTES.TXT"), "one\r\ntwo\n\x95\r\n");
  EXPECT_TRUE(files->FileExists(root / "APP/AppObj/notes.txt"));

  files->CopyFile(root / "app/appobj/notes.txt", root / "App/APPOBJ/Copy.txt");
  EXPECT_EQ(root.read("App/APPOBJ/Copy.txt"), "one\r\ntwo\n\x95\r\n");
  root.write("App/APPOBJ/Old.txt", "old");
  // The target differs from the existing Old.txt in letter case only. The copy must replace that
  // file's contents and not put a second file beside it.
  files->CopyFile(root / "App/APPOBJ/Notes.txt", root / "app/appobj/OLD.TXT");
  EXPECT_EQ(root.read("App/APPOBJ/Old.txt"), "one\r\ntwo\n\x95\r\n");

  files->RenameFile(root / "App/APPOBJ/Copy.txt", root / "app/APPOBJ/Moved.txt");
  EXPECT_FALSE(files->FileExists(root / "App/APPOBJ/Copy.txt"));
  EXPECT_TRUE(files->FileExists(root / "App/APPOBJ/Moved.txt"));
  files->DeleteFile(root / "App/appobj/moved.TXT");
  EXPECT_FALSE(files->FileExists(root / "App/APPOBJ/Moved.txt"));

  // Runs an action and gives the number of the com::Error it raises, or 0 if it raises none, so
  // that an action that wrongly succeeds fails the comparison.
  auto error_of = [](auto action) {
    try {
      action();
    } catch (const com::Error &error) {
      return error.number();
    }
    return 0;
  };
  // A rename never replaces a file, whatever its letter case.
  EXPECT_EQ(error_of([&] { files->RenameFile(root / "App/APPOBJ/Notes.txt", root / "App/APPOBJ/old.txt"); }), 58);
  // The refused rename must leave the source file as it was.
  EXPECT_EQ(root.read("App/APPOBJ/Notes.txt"), "one\r\ntwo\n\x95\r\n");
  EXPECT_EQ(error_of([&] { files->ReadTextFile(root / "App/none.txt"); }), 53);
  // Reading a directory gives 75, which keeps it apart from the 53 of a path where nothing exists.
  EXPECT_EQ(error_of([&] { files->ReadTextFile(root / "App"); }), 75);
  EXPECT_EQ(error_of([&] { files->CopyFile(root / "App/none.txt", root / "App/x.txt"); }), 53);
  EXPECT_EQ(error_of([&] { files->DeleteFile(root / "App/none.txt"); }), 53);
  EXPECT_EQ(error_of([&] { files->RenameFile(root / "App/none.txt", root / "App/x.txt"); }), 53);
  // Neither the failed copy nor the failed rename may leave a target behind.
  EXPECT_FALSE(files->FileExists(root / "App/x.txt"));
}

TEST_F(UtilityObjects, FileDialogTakesTheScriptedAnswerOrCancels) {
  auto files = com::create<qv::IFileRoutines>("QorvLibrary.cFileRoutines");
  // Each dialog uses up one script line: the first answers with a path, and the second, "file"
  // without a path, cancels and gives "".
  environment_.write_script({"file /tmp/chosen/BlankInstanceDB.mdb", "file"});
  EXPECT_EQ(files->ChooseFile("BlankInstanceDB.mdb", "MDB", "Select BlankInstanceDB.mdb", 0, 0),
            "/tmp/chosen/BlankInstanceDB.mdb");
  EXPECT_EQ(files->ChooseFile("BlankInstanceDB.mdb", "MDB", "Select BlankInstanceDB.mdb", 0, 0), "");
  // No script line left and no display: the dialog's safe answer.
  EXPECT_EQ(files->ChooseFile("x.mdb", "MDB", "Select", 0, 0), "");
  EXPECT_NE(environment_.log().find("Select BlankInstanceDB.mdb"), std::string::npos) << environment_.log();
}

TEST_F(UtilityObjects, GuidsAreNewBracedAndUpperCase) {
  auto guids = com::create<qv::IGuidLib>("QorvLibrary.cGuidLib");
  std::set<std::string> seen;
  for (int i = 0; i < 50; ++i) {
    std::string guid = guids->NewGuid();
    ASSERT_TRUE(com::Guid::parse(guid).has_value()) << guid;
    EXPECT_EQ(guid.front(), '{');
    EXPECT_EQ(guid.back(), '}');
    // Hexadecimal letters have to be upper case, so none of a to f may occur.
    EXPECT_EQ(guid.find_first_of("abcdef"), std::string::npos) << guid;
    EXPECT_TRUE(guids->IsGuid(guid));
    seen.insert(guid);
  }
  EXPECT_EQ(seen.size(), 50u);
  // Braces come as a pair or not at all, and lower case is accepted, but the hyphens are required
  // and G is no hexadecimal digit.
  const std::pair<const char *, bool> texts[] = {{"{CCC14A79-D3E5-4249-AC86-B028C466DD8C}", true},
                                                 {"ccc14a79-d3e5-4249-ac86-b028c466dd8c", true},
                                                 {"{CCC14A79-D3E5-4249-AC86-B028C466DD8C", false},
                                                 {"CCC14A79D3E54249AC86B028C466DD8C", false},
                                                 {"{GCC14A79-D3E5-4249-AC86-B028C466DD8C}", false},
                                                 {"Pressure", false},
                                                 {"", false}};
  for (const auto &[text, is_guid] : texts) EXPECT_EQ(guids->IsGuid(text), is_guid) << text;
}

TEST_F(UtilityObjects, TheTreeIconsArePicturesByKeyOnTheMaskColour) {
  auto icons = com::create<qv::IQorvIcons>("QorvLibrary.cQorvIcons");
  std::set<std::string> keys;
  for (int32_t i = 1; i <= icons->get_Count(); ++i) {
    keys.insert(icons->get_Key(i));
    // Every picture starts with the eight-byte PNG signature, which shows that the object hands
    // over the bytes of a whole image file.
    EXPECT_EQ(icons->get_Picture(i).substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8)) << icons->get_Key(i);
  }
  for (const char *key : {"folder_closed", "folder_opened", "record", "file", "appobject", "group", "macro",
                          "tvar_entered", "tvar_query", "tvar_function", "renamed"}) {
    EXPECT_TRUE(keys.contains(key)) << key;
  }
  // The three colour bytes are equal, so the value is the same in RGB and BGR order.
  EXPECT_EQ(icons->get_MaskColor(), 0xC0C0C0);
  // Valid indexes run from 1 to Count; the numbers just outside at either end raise an error.
  EXPECT_THROW(icons->get_Key(0), com::Error);
  EXPECT_THROW(icons->get_Picture(icons->get_Count() + 1), com::Error);
}

TEST_F(UtilityObjects, AWholeFileIsWrittenAsGivenReplacingTheOldOneOnlyWhenAsked) {
  auto files = com::create<qv::IFileRoutines>("QorvLibrary.cFileRoutines");
  TempDir root;
  root.write("App/AppObj/Old.htm", "old page");
  files->WriteTextFile(root / "app/appobj/OLD.HTM", "new\r\npage", true);
  EXPECT_EQ(root.read("App/AppObj/Old.htm"), "new\r\npage");
  // Without leave to replace, an existing file is kept and the call raises nothing, so a caller
  // cannot tell from it that nothing was written.
  files->WriteTextFile(root / "App/AppObj/Old.htm", "kept?", false);
  EXPECT_EQ(root.read("App/AppObj/Old.htm"), "new\r\npage");
  files->WriteTextFile(root / "App/AppObj/New.htm", "", false);
  EXPECT_TRUE(files->FileExists(root / "App/AppObj/New.htm"));
  EXPECT_EQ(root.read("App/AppObj/New.htm"), "");

  // What cannot be written raises, and leaves what was there.
  root.mkdir("App/AppObj/Folder.htm");
  // Three targets that cannot be written: a directory of that name, a file in a directory that
  // does not exist, and an empty path.
  EXPECT_THROW(files->WriteTextFile(root / "App/AppObj/Folder.htm", "page", true), com::Error);
  EXPECT_THROW(files->WriteTextFile(root / "App/None/x.htm", "page", true), com::Error);
  EXPECT_THROW(files->WriteTextFile("", "page", true), com::Error);
  size_t entries = 0;
  for ([[maybe_unused]] const auto &entry : std::filesystem::directory_iterator(root / "App/AppObj")) ++entries;
  // Old.htm, New.htm and Folder.htm: no second OLD.HTM and no leftover of a failed write.
  EXPECT_EQ(entries, 3u);
}

TEST_F(UtilityObjects, TheClipboardNamesItsFormatsFromOneAndReadsANodeFormatAsText) {
  com::Ptr<qv::IQVClipBoard> clipboard = com::create<qv::IQVClipBoard>("QorvLibrary.QVClipBoard");
  // Starts from an empty clipboard, so that the format list below holds only what this test puts
  // there.
  clipboard->Clear();
  com::Variant names = clipboard->FormatNames();
  EXPECT_EQ(0, names.array().ubound());
  EXPECT_EQ("", clipboard->GetText());

  const int16_t record = clipboard->GetFormatID("NC_RECORD");
  EXPECT_EQ(record, clipboard->GetFormatID("nc_record"));
  // Windows numbers registered formats from 0xC000 to 0xFFFF, which are negative as 16-bit signed
  // integers: 0xC000 is -16384.
  EXPECT_LT(record, 0);
  clipboard->SetText("plain");
  // The data begins with a NUL character, which GetFormatText must leave out of the text it
  // returns.
  forms::Clipboard::SetData(record, std::string(1, '\0') + "/apps/plant/ALARM/SHARED/ALMGRP!$ROW=2");
  names = clipboard->FormatNames();
  std::set<std::string> listed;
  // Collected into a set because the order of the formats is not part of the check.
  for (int32_t i = 1; i <= names.array().ubound(); ++i) listed.insert(com::CStr(names.array().get({i})));
  EXPECT_EQ((std::set<std::string>{"#1", "NC_RECORD"}), listed);
  EXPECT_EQ("/apps/plant/ALARM/SHARED/ALMGRP!$ROW=2", clipboard->GetFormatText("NC_RECORD"));
  EXPECT_EQ("", clipboard->GetFormatText("NC_TABLE"));
  EXPECT_EQ("plain", clipboard->GetText());
}

}  // namespace
