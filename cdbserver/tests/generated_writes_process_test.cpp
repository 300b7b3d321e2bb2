// The generated-record writes of IAppObjWrite as the template library meets them from another
// process, with the hub and a sink in processes of their own: values classified by their
// field's type into key tokens, tags and plain values, generated row identifiers, the error
// sources, the search for a duplicate and the deletion of a lone generated row.
#include <gtest/gtest.h>
#include <signal.h>

#include <fstream>
#include <string>
#include <vector>

#include "app_obj_client.h"
#include "com/array.h"
#include "com/basic.h"
#include "com/create.h"
#include "hub_sink.h"
#include "interfaces/app_obj_write.h"
#include "interfaces/block_write.h"
#include "interfaces/qorv_grid.h"
#include "interfaces/tag_writes.h"
#include "raised_error.h"
#include "rows_application.h"
#include "sessions/ErrorCodes.h"
#include "table_file.h"
#include "table_filler.h"

namespace {

using cdbserver::testing::arg;
using cdbserver::testing::raised;
using cdbserver::testing::HubSink;
using com::Variant;
using cdbserver::testing::Pairs;
using cdbserver::testing::pairs_of;

// GENREC has one field for each way a value can be treated: keys, tags, fields that take a tag or
// a plain value, and plain text. The tests lean on NAME being stored in upper case while NOTE
// keeps its case, and on NAME relating GENREC to GENCHILD. The child index runs over DOMAIN, NAME
// and PART, so children of one parent come back in PART order.
constexpr const char *generated_ac =
    "task \"GEN\", \"Generated\"\n"
    "ct \"GENREC\", \"genrec\", \"Generated\"\n\tedit default\n\tdomain \"DOMAIN\", 8\n"
    "\tfield \"NAME\", \"CHARACTER\", 8, , , , , , \"bu\" relate \"GENCHILD\", \"NAME\", \"\"\n"
    "\tfield \"HORN\", \"KEY\", 3, , \"onoff\", \"OFF\", , , \"b\"\n"
    "\tfield \"OWNER\", \"TAG\", 32, , \"tagtypes\", , , , \"bu\"\n"
    "\tfield \"TRIGGER\", \"TAGCHAR\", 32, , \"digtypes|\", \"|\", , , \"b\"\n"
    "\tfield \"LIMIT\", \"TAGNUM\", 32, , \"anatypes|\", \"|\", , , \"b\"\n"
    "\tfield \"MODE\", \"TAGKEY\", 32, , \"digtypes|onoff\", \"|\", , , \"b\"\n"
    "\tfield \"NOTE\", \"CHARACTER\", 12, , , , , , \"b\"\n"
    "\tfield \"STEP\", \"KEY\", 6, , \"steps\", , , , \"b\"\n"
    "\tindex \"GENNDX\", \"DOMAIN\", 0\nend\n"
    "ct \"GENCHILD\", \"genchild\", \"Generated Children\"\n\tedit default\n\tdomain \"DOMAIN\", 8\n"
    "\tselect \"NAME\", 8\n\tfield \"NAME\", \"CHARACTER\", 8, , , , , , \"ur\"\n"
    "\tfield \"PART\", \"CHARACTER\", 8, , , , , , \"u\"\n\tindex \"GCHNDX\", \"DOMAIN+NAME+PART\", 0\nend\n";
// The leading newline makes this entry start on a line of its own, whatever the last line of the
// existing map looks like.
constexpr const char *generated_map =
    "\nAC \"gen.ac\"\nBEGIN\n\tTASK \"GEN\"\n\tTITLE \"Generated\"\n\tCT \"GENREC\"\n\tCT \"GENCHILD\"\nEND\n";

// Fixture for the record writes. It adds the GEN task to the sample application, starts a server
// on it and offers helpers that read a row back in two ways: stored asks the server, in_file looks
// into the table file.
class GeneratedWrites : public cdbserver::testing::RowsApplication {
 protected:
  // The configuration files are written before the server starts. Each stream is a temporary that
  // closes at the end of its statement, so the server finds the text complete however early it
  // reads it.
  explicit GeneratedWrites(bool asap = false) : RowsApplication(3) {
    std::ofstream(install() + "/ac/gen.ac") << generated_ac;
    // Appending keeps the entries the map already has; opening it without the flag would cut the
    // file to nothing first.
    std::ofstream(install() + "/ac/ac2ct.map", std::ios::app) << generated_map;
    // Each token but the last is the label of the next entry.
    std::ofstream(install() + "/key/EN/steps.key") << "FIRST 1 | SECOND\nSECOND 2 | THIRD\n";
    // Both interfaces are asked of the same server object, so a tag made by a write is looked up
    // in the server that made it.
    server_ = cdbserver::testing::StartAppObjServer(install(), asap);
    writes_ = com::query<qv::IAppObjWrite>(server_.object());
    grid_ = com::query<qv::IQorvGrid>(server_.object());
  }

  // Takes the path that rows_path builds and changes its task to GEN. A level is a table name, or
  // a table name with a row identifier after a colon, as in GENREC:id followed by GENCHILD for the
  // children of that row.
  com::Ptr<qv::IRecordPath> gen_path(const std::vector<std::string> &levels) {
    com::Ptr<qv::IRecordPath> path = rows_path(levels);
    path->put_Task("GEN");
    return path;
  }
  // The attribute text of a new tag of a type.
  std::string new_tag(const std::string &name, const std::string &type) {
    auto attributes = com::create<qv::ITagAttributes>("QorvCDBObjects.cTagAttributes");
    attributes->put_TagName(name);
    attributes->put_Domain("SHARED");
    attributes->put_TypeName(type);
    return attributes->get_AttributeText();
  }
  // Returns the identifier of the written row. The mode does not turn the call into a change of an
  // existing row: two calls with equal values give two rows. Attributes are pairs of a field's
  // name and the attribute text for the tag which that field names.
  std::string write(const Pairs &values, const Pairs &attributes = {}, const std::string &table = "GENREC") {
    Variant fields = pairs_of(values), tags = pairs_of(attributes);
    int32_t mode = qv::QV6ModifyExisting, rules = 0;
    return writes_->WriteRecord(arg(gen_path({table})), fields, tags, mode, rules);
  }
  // The stored value of a field of the row.
  std::string stored(const std::string &row, const std::string &field) {
    // The call works on a copy, so nothing it does to its argument can reach the caller's row.
    std::string id = row;
    const Variant fields = writes_->ReturnRecordFields(arg(gen_path({"GENREC"})), id);
    return com::query<qv::IFields>(fields.object())->get_Item(Variant(field))->get_Value();
  }
  // What the table file holds in a field of the row named name, read past the library.
  std::string in_file(const std::string &name, const char *field) {
    // The start value tells a missing row from a row whose field is empty.
    std::string value = "(no row)";
    for (const std::string &row : cdbserver::testing::FileRows(app(), "genrec", {"NAME", field})) {
      // Rows come as name, bar, value. Comparing with the bar included keeps AB from matching ABC.
      // For KEYS|Y and the name KEYS the rest from position 5 is Y. The name must be given as
      // stored, in upper case, and if several rows share it the last one wins.
      if (row.starts_with(name + "|")) value = row.substr(name.size() + 1);
    }
    return value;
  }
  // No path goes in, so the answer comes from the session that an earlier call opened; the tests
  // ask after a write.
  bool tag_exists(const std::string &name) {
    std::string tag = name;
    return grid_->TagExists(tag);
  }
  // The list names the fields to compare, separated by commas, and the values supply what to look
  // for. The result is a row identifier, or an empty string when no row matches.
  std::string find(const Pairs &values, const std::string &listed) {
    Variant fields = pairs_of(values), names(listed);
    return writes_->FindRecord(arg(gen_path({"GENREC"})), fields, names);
  }

  // Declared ahead of the two interface pointers, so it is destroyed after them.
  Variant server_;
  com::Ptr<qv::IAppObjWrite> writes_;
  com::Ptr<qv::IQorvGrid> grid_;
};

// Writes one new row per case and reads the field back by that row's identifier, so it does not
// matter that the rows are all named R.
TEST_F(GeneratedWrites, EachValueIsWrittenAsItsFieldsTypeTreatsIt) {
  struct Case {
    const char *field, *value, *expected, *tag, *type;
  };
  // In a field that takes either a tag or a plain value, the text decides: 'text in TRIGGER and
  // 12.5 in LIMIT are values, while GTRIG and GLIMIT name tags. An empty tag column means that the
  // case expects no tag and passes no attributes.
  const Case cases[] = {
      // A key's label is written as it came (the library stores its token); the quote stays.
      {"HORN", "OFF", "OFF", "", ""},
      {"MODE", "'ON", "'ON", "", ""},
      {"MODE", "GMODE", "GMODE", "GMODE", "DIGITAL"},
      {"OWNER", "GOWNER", "GOWNER", "GOWNER", "ANALOG"},
      {"TRIGGER", "'text", "'text", "", ""},
      {"TRIGGER", "GTRIG", "GTRIG", "GTRIG", "DIGITAL"},
      {"LIMIT", "12.5", "12.5", "", ""},
      {"LIMIT", "GLIMIT", "GLIMIT", "GLIMIT", "ANALOG"},
  };
  for (const Case &c : cases) {
    const std::string tag = c.tag;
    Pairs attributes;
    if (!tag.empty()) attributes.emplace_back(c.field, new_tag(tag, c.type));
    std::string row;
    // An error is reported with the field and value of its case, and the loop goes on with the
    // next one. The checks below need a row identifier, so they are skipped for the failed case.
    try {
      row = write({{"NAME", "R"}, {c.field, c.value}}, attributes);
    } catch (const com::Error &e) {
      ADD_FAILURE() << c.field << " " << c.value << ": " << e.number() << " " << e.source();
      continue;
    }
    EXPECT_EQ(c.expected, stored(row, c.field)) << c.field << " " << c.value;
    if (!tag.empty()) {
      EXPECT_TRUE(tag_exists(tag)) << tag;
    }
  }
  // Reading the values back does not show how they were classified, so this checks that the plain
  // ones did not become tags on the way.
  EXPECT_FALSE(tag_exists("'text"));
  EXPECT_FALSE(tag_exists("12.5"));
}

TEST_F(GeneratedWrites, AKeyLabelIsStoredAsItsTokenOnlyWhenItsCaseAgrees) {
  write({{"NAME", "KEYS"}, {"HORN", "ON"}, {"MODE", "'OFF"}});
  // The table file holds each label's token (ON is Y and OFF is N), a leading quote kept.
  EXPECT_EQ("Y", in_file("KEYS", "HORN"));
  EXPECT_EQ("'N", in_file("KEYS", "MODE"));
  // A label in another case is none of the list's: written as it came, the table refuses it.
  EXPECT_EQ(525, raised([&] { write({{"NAME", "LOWER"}, {"HORN", "on"}}); }).number());
}

TEST_F(GeneratedWrites, EveryWriteInsertsARowWithAGeneratedIdentifierAndAnnouncesIt) {
  // The sink must exist before the writes, or their announcements would go out with nobody
  // listening.
  HubSink sink;
  // GENREC has no field NOSUCH. The pair shows that an unknown name is passed over and does not
  // make the write fail.
  const Pairs values = {{"NAME", "same"}, {"NOTE", "a note"}, {"NOSUCH", "ignored"}};
  const std::string first = write(values), second = write(values);
  // Equal values do not lead back to the first row; each write makes its own.
  EXPECT_NE(first, second);
  for (const std::string &row : {first, second}) {
    // A generated identifier carries the letter A after its closing brace. The deletion test below
    // uses an identifier without that letter as one that was not generated.
    EXPECT_EQ("}A", row.substr(row.size() - 2)) << row;
    EXPECT_EQ("SAME", stored(row, "NAME"));
    EXPECT_EQ("a note", stored(row, "NOTE"));
    EXPECT_EQ("", stored(row, "TRIGGER"));  // no pair: written empty
  }
  // The events come from another process, so the log is read only once both have arrived. The
  // assertion stops the test otherwise, as a short log would make the next check meaningless.
  ASSERT_TRUE(sink.received(2));
  EXPECT_EQ(0u, sink.log().find("1(3):<")) << sink.log();

  // A hub that is gone does not take the row's identifier from the caller.
  ASSERT_EQ(0, kill(cdbserver::testing::hub_process(), SIGKILL));
  const std::string after = write(values);
  EXPECT_EQ("}A", after.substr(after.size() - 2));
  EXPECT_EQ("SAME", stored(after, "NAME"));
}

// Same fixture with the server started in its ASAP mode. The flag has to pass through the
// constructor because the base class starts the server there.
class GeneratedWritesInASAPMode : public GeneratedWrites {
 protected:
  GeneratedWritesInASAPMode() : GeneratedWrites(true) {}
};

TEST_F(GeneratedWritesInASAPMode, AWriteSendsNoEventWhileFileAndBlockEventsGoOut) {
  HubSink sink;
  // If this write sent an event, it would come ahead of the file event, and both the check at the
  // start of the log and the count of one would fail.
  const std::string row = write({{"NAME", "quiet"}});
  EXPECT_EQ("QUIET", stored(row, "NAME"));
  // A file announcement still goes out, and is the only event.
  auto file = com::create<qv::IRecordPath>("QorvCDBObjects.cRecordPath");
  file->put_Application(app());
  file->put_Task("MATHLOGIC");
  file->put_Domain("USER");
  file->AddLevel("PROCS");
  file->SetFileName("a.prg");
  writes_->UpdatedFile(file);
  ASSERT_TRUE(sink.received(1));
  EXPECT_EQ(0u, sink.log().find("8(3):")) << sink.log();
  EXPECT_EQ(1, sink.count());

  // The grid's block writes still announce their block: an AddBlock of the same row.
  auto blocks = com::query<qv::ICdbBlockWrite>(server_.object());
  int32_t number = 1;
  Variant position = Variant::missing(), ids, first = Variant::missing();
  bool restrict_back_fill = false, exclude_first = false;
  // Reads the one row back as arrays, starting at its identifier. The identifiers and values that
  // come out are handed to AddBlock below, so the test need not build that layout itself.
  Variant values = blocks->ReturnRecordsAs1DArrays(arg(gen_path({"GENREC"})), number, Variant(row), position, ids,
                                                   restrict_back_fill, exclude_first, first);
  ASSERT_EQ(1, values.array().ubound());
  // The bounds run from 0 to 1 to match the single row: element 1 holds its status, zero, and
  // element 0 stays unset.
  com::Array statuses(com::VarType::Variant, {{0, 1}});
  statuses.set({1}, Variant(int16_t{0}));
  Variant status(std::move(statuses));
  int32_t last = 0;
  std::string error_field, error_value, error_message;
  com::Ptr<qv::IBlockStatus> no_progress;
  // Zero means success. The message argument is printed on failure, since the return value alone
  // says little.
  ASSERT_EQ(0, blocks->AddBlock(Variant("1000,1"), gen_path({"GENREC"}), status, ids, values, Variant::missing(),
                                Variant::missing(), Variant::missing(), last, error_field, error_value, error_message,
                                no_progress))
      << error_message;
  ASSERT_TRUE(sink.received(2));
  // The newline in the pattern makes the 10 start a later line of the log, so the same digits
  // inside another event's text do not count.
  EXPECT_NE(std::string::npos, sink.log().find("\n10(")) << sink.log();
  EXPECT_EQ(2, sink.count());
}

// Checks how an error source is put together: the method, the description if there is one, then
// the return value, field, value and table names. Most checks look at the start or at single parts
// and leave the rest of the text open.
TEST_F(GeneratedWrites, ErrorsCarryTheirSourceWithTheTablesNames) {
  const com::Error no_table = raised([&] { write({{"NAME", "x"}}, {}, "NOSUCH"); });
  EXPECT_EQ(523, no_table.number());
  std::string text;
  gen_path({"NOSUCH"})->PathText(true, false, 0, false, text);
  const std::string head =
      "IAppObjWrite:WriteRecord" + cdbserver::ErrorDescription(523) + "||Return Value = -2,FldName=PATH,FldValue=";
  EXPECT_EQ(0u, no_table.source().find(head)) << no_table.source();
  EXPECT_EQ(cdbserver::ErrorDescription(523), no_table.description());

  // A value the library refuses: no label of the list, so no token either.
  const com::Error refused = raised([&] { write({{"NAME", "x"}, {"HORN", "BAD"}}); });
  EXPECT_EQ(525, refused.number());
  EXPECT_EQ(0u, refused.source().find("IAppObjWrite:WriteRecord")) << refused.source();
  EXPECT_NE(std::string::npos, refused.source().find("||Return Value = -17,FldName=HORN,FldValue=BAD,"))
      << refused.source();
  EXPECT_NE(std::string::npos, refused.source().find(",TableName=GENREC,ValTableName=Generated")) << refused.source();

  // A table without row identifiers cannot hold a generated row.
  com::Ptr<qv::IRecordPath> plain = rows_path({"PLAIN"});
  Variant fields = pairs_of({{"NAME", "P9"}}), tags = pairs_of({});
  int32_t mode = 0, rules = 0;
  const com::Error no_ids = raised([&] { writes_->WriteRecord(plain, fields, tags, mode, rules); });
  EXPECT_EQ(538, no_ids.number());
  // Unlike error 523, whose description follows the method name, this source goes straight from
  // the method to the return value.
  EXPECT_EQ(0u, no_ids.source().find("IAppObjWrite:WriteRecord||Return Value = ")) << no_ids.source();
}

TEST_F(GeneratedWrites, ADuplicateIsTheFirstRowHoldingExactlyTheListedValues) {
  const std::string ab = write({{"NAME", "AB"}, {"NOTE", "ab"}});
  // ABC begins with AB, so a search that compared only the beginning of a value would have two
  // candidates.
  write({{"NAME", "ABC"}, {"NOTE", "abc"}});
  const std::string quote = write({{"NAME", "Q"}, {"NOTE", "say \"hi\""}});
  // This note has both kinds of quotes, so neither kind could simply be put around it in a filter.
  // The note above has double quotes alone.
  const std::string both = write({{"NAME", "Q"}, {"NOTE", "it's \"x\""}});

  EXPECT_EQ(ab, find({{"NAME", "AB"}}, "NAME"));
  EXPECT_EQ(ab, find({{"NAME", "ab"}}, "NAME"));  // an upper-case field matches either case
  EXPECT_EQ("", find({{"NOTE", "AB"}}, "NOTE"));  // other fields must agree in case
  EXPECT_EQ(ab, find({{"NAME", "AB"}, {"NOTE", "ab"}}, "NAME,NOTE"));
  // A is the beginning of two stored names but equal to neither, so nothing is found.
  EXPECT_EQ("", find({{"NAME", "A"}}, "NAME"));
  EXPECT_EQ(quote, find({{"NOTE", "say \"hi\""}}, "NOTE"));
  EXPECT_EQ(both, find({{"NOTE", "it's \"x\""}}, "NOTE"));
  // With no field listed there is nothing to compare, and the answer is empty, not the first row.
  EXPECT_EQ("", find({{"NAME", "AB"}}, ""));
  // The filter is gone afterwards.
  std::string needed, start;
  Variant values, ids;
  int32_t all = 99999999;
  writes_->ReturnRecords(arg(gen_path({"GENREC"})), needed, values, ids, start, all);
  // All four rows written above are there. A filter left over from a search would have reduced the
  // count.
  EXPECT_EQ(4, ids.array().ubound());
}

// DeleteRecord answers true when it leaves the row alone and false when it has deleted it, so the
// expectations read the other way round from what one might assume.
TEST_F(GeneratedWrites, OnlyALoneGeneratedRowIsDeleted) {
  const std::string lone = write({{"NAME", "LONE"}});
  const std::string parent = write({{"NAME", "PARENT"}});
  {
    // The template library's tables fill through the library too: a child row of PARENT.
    cdbserver::testing::TableFiller fill(install(), app(), "gen.ac");
    // The child table is reached through the relation of GENREC, and the child belongs to its
    // parent by carrying the same NAME. The filler lives in this inner block, so it is gone before
    // the server is asked to delete anything.
    fill.insert(cdbserver::testing::TableFiller::related(fill.header("GENREC")),
                {{"NAME", "PARENT"}, {"PART", "P1"}});
  }
  // Made after the rows are set up, so their writes are not counted. The single event expected
  // below then also shows that the two refused deletions announced nothing.
  HubSink sink;
  std::string not_generated = "{00000000-0000-0000-0000-000000000000}";
  EXPECT_TRUE(writes_->DeleteRecord(arg(gen_path({"GENREC"})), not_generated));
  std::string with_child = parent;
  EXPECT_TRUE(writes_->DeleteRecord(arg(gen_path({"GENREC:" + parent})), with_child));
  std::string alone = lone;
  EXPECT_FALSE(writes_->DeleteRecord(arg(gen_path({"GENREC"})), alone));
  ASSERT_TRUE(sink.received(1));
  EXPECT_EQ(0u, sink.log().find("3(2):<")) << sink.log();
  EXPECT_EQ(1, sink.count());
  std::string gone = lone;
  com::Ptr<qv::IFields> fields;
  EXPECT_FALSE(com::CBool(writes_->RecordExists(arg(gen_path({"GENREC"})), gone, fields)));
  std::string kept = parent;
  EXPECT_TRUE(com::CBool(writes_->RecordExists(arg(gen_path({"GENREC"})), kept, fields)));
}

// The server must look for children of the row in question. If it judged by the child row it
// happened to read last, it would see one of OTHER here and delete PARENT.
TEST_F(GeneratedWrites, ARowWithAChildRowIsKeptWhicheverChildRowWasReadLast) {
  const std::string parent = write({{"NAME", "PARENT"}});
  const std::string other = write({{"NAME", "OTHER"}});
  {
    cdbserver::testing::TableFiller fill(install(), app(), "gen.ac");
    QVCFG_CDB *children = cdbserver::testing::TableFiller::related(fill.header("GENREC"));
    fill.insert(children, {{"NAME", "PARENT"}, {"PART", "P1"}});
    fill.insert(children, {{"NAME", "OTHER"}, {"PART", "P9"}});
  }
  // OTHER's child is the last row the server reads of the child table.
  std::string needed, start;
  Variant values, ids;
  int32_t all = 99;
  // This read leaves OTHER's child as the last one read. Taking it out would leave the test
  // passing without touching the case it is about.
  writes_->ReturnRecords(arg(gen_path({"GENREC:" + other, "GENCHILD"})), needed, values, ids, start, all);
  ASSERT_EQ(1, ids.array().ubound());
  std::string with_child = parent;
  EXPECT_TRUE(writes_->DeleteRecord(arg(gen_path({"GENREC:" + parent})), with_child));
  com::Ptr<qv::IFields> fields;
  EXPECT_TRUE(com::CBool(writes_->RecordExists(arg(gen_path({"GENREC"})), with_child, fields)));
}

TEST_F(GeneratedWrites, ARowIsWrittenIntoATableOrBelowAParentThatHasNoRowsYet) {
  // Each index column that no parent row sets takes the row's own value, not what the last row
  // read left, which is nothing here.
  Variant fields = pairs_of({{"NAME", "E1"}}), tags = pairs_of({});
  int32_t mode = qv::QV6ModifyExisting, rules = 0;
  // EMPTY belongs to the task that rows_path sets, so the path is not changed to GEN.
  com::Ptr<qv::IRecordPath> empty = rows_path({"EMPTY"});
  std::string first = writes_->WriteRecord(empty, fields, tags, mode, rules);
  com::Ptr<qv::IFields> found;
  EXPECT_TRUE(com::CBool(writes_->RecordExists(arg(rows_path({"EMPTY"})), first, found)));

  const std::string parent = write({{"NAME", "PARENT"}});
  com::Ptr<qv::IRecordPath> children = gen_path({"GENREC:" + parent, "GENCHILD"});
  // P2 is written ahead of P1, so finding P1 first further down shows that the order comes from
  // the index and not from the order of writing.
  for (const char *part : {"P2", "P1"}) {
    // Only PART is given. The NAME checked below comes from the parent row that the path names.
    fields = pairs_of({{"PART", part}});
    writes_->WriteRecord(children, fields, tags, mode, rules);
  }
  std::string needed, start;
  Variant values, ids;
  int32_t all = 99;
  writes_->ReturnRecords(children, needed, values, ids, start, all);
  ASSERT_EQ(2, ids.array().ubound());
  for (int32_t k = 1; k <= 2; ++k) {
    std::string id = com::CStr(ids.array().get({k}));
    const Variant stored = writes_->ReturnRecordFields(children, id);
    const com::Ptr<qv::IFields> row = com::query<qv::IFields>(stored.object());
    EXPECT_EQ(com::Trim(row->get_Item(Variant("NAME"))->get_Value()), "PARENT");
    EXPECT_EQ(com::Trim(row->get_Item(Variant("PART"))->get_Value()), "P" + std::to_string(k));
  }
}

// ---- Updates

class GeneratedUpdates : public GeneratedWrites {
 protected:
  // Takes the row by value, because the call needs a variable of its own while callers keep
  // theirs. Returns the identifier the server answers with, which is the row's own when the update
  // is done in place.
  std::string update(std::string row, const Pairs &values, const std::string &path = "GENREC") {
    Variant fields = pairs_of(values), tags = pairs_of({});
    int32_t mode = qv::QV6ModifyExisting, rules = 0;
    return writes_->UpdateRecord(arg(gen_path({path})), row, fields, tags, mode, rules);
  }
};

TEST_F(GeneratedUpdates, AnUpdateWritesInPlaceAndAnnouncesEachFieldBeforeAndAsStored) {
  const std::string row = write({{"NAME", "first"}, {"NOTE", "old note"}, {"HORN", "ON"}});
  // Made after the first write, so the update is the first event in the log.
  HubSink sink;
  EXPECT_EQ(row, update(row, {{"NAME", "second"}, {"HORN", "OFF"}}));
  EXPECT_EQ("SECOND", stored(row, "NAME"));
  EXPECT_EQ("OFF", stored(row, "HORN"));
  EXPECT_EQ("", stored(row, "NOTE"));  // no pair: cleared
  ASSERT_TRUE(sink.received(1));
  const std::string log = sink.log();
  EXPECT_EQ(0u, log.find("2(3):<")) << log;
  // An event gives a field as name, old value, new value. The new value is the stored one, in
  // upper case, not the text passed in.
  EXPECT_NE(std::string::npos, log.find("|NAME|FIRST|SECOND|")) << log;
  EXPECT_NE(std::string::npos, log.find("|NOTE|old note|")) << log;
  // Key values are announced as labels, ON and OFF, though the file holds their tokens Y and N.
  EXPECT_NE(std::string::npos, log.find("|HORN|ON|OFF|")) << log;
}

TEST_F(GeneratedUpdates, AnUnknownRowOrARefusedValueChangesNothing) {
  const std::string row = write({{"NAME", "kept"}});
  // Has the shape of a generated identifier, with the A at its end, so what fails is the search
  // for the row and not the form of the text.
  const std::string unknown = "{00000000-0000-0000-0000-000000000000}A";
  const com::Error not_found = raised([&] { update(unknown, {{"NAME", "lost"}}); });
  EXPECT_EQ(536, not_found.number());
  EXPECT_EQ(0u, not_found.source().find("IAppObjWrite:UpdateRecord||Return Value = "));
  EXPECT_NE(std::string::npos, not_found.source().find(",FldName=ROWID,FldValue=" + unknown)) << not_found.source();
  EXPECT_EQ("KEPT", stored(row, "NAME"));

  // NAME has an acceptable value and stands ahead of the refused HORN. That the row still says
  // KEPT shows that the update is dropped as a whole.
  const com::Error refused = raised([&] { update(row, {{"NAME", "lost"}, {"HORN", "BAD"}}); });
  EXPECT_EQ(525, refused.number());
  EXPECT_EQ(0u, refused.source().find("IAppObjWrite:UpdateRecord")) << refused.source();
  EXPECT_NE(std::string::npos, refused.source().find("||Return Value = -17,FldName=HORN,FldValue=BAD,"))
      << refused.source();
  EXPECT_EQ("KEPT", stored(row, "NAME"));
}

// Runs each value through a direct write and through an update of an empty row, since both must
// translate labels alike.
TEST_F(GeneratedUpdates, AKeyLabelIsStoredAsItsTokenAndATokenAsItCame) {
  struct Case {
    const char *field, *value, *in_file;
  };
  // A value is translated once. In the steps list FIRST stands for SECOND and SECOND for THIRD, so
  // a second pass would turn FIRST into THIRD. N is no label of its list and passes as the token
  // it already is.
  const Case cases[] = {
      {"HORN", "ON", "Y"},
      {"HORN", "N", "N"},
      {"MODE", "'ON", "'Y"},  // the quote stays
      {"MODE", "'N", "'N"},
      // FIRST's token is SECOND's label, and stays FIRST's token.
      {"STEP", "FIRST", "SECOND"},
      {"STEP", "SECOND", "THIRD"},  // a label before a token
      {"STEP", "THIRD", "THIRD"},
  };
  int32_t n = 0;
  for (const Case &c : cases) {
    SCOPED_TRACE(std::string(c.field) + " " + c.value);
    // The number goes up in the first declarator, which is evaluated before the second, so the
    // third case uses W3 and U3. Names of their own let in_file find the right row.
    const std::string written = "W" + std::to_string(++n), updated = "U" + std::to_string(n);
    try {
      write({{"NAME", written}, {c.field, c.value}});
      update(write({{"NAME", updated}}), {{"NAME", updated}, {c.field, c.value}});
    } catch (const com::Error &e) {
      ADD_FAILURE() << e.number() << " " << e.source();
      continue;
    }
    EXPECT_EQ(c.in_file, in_file(written, c.field));
    EXPECT_EQ(c.in_file, in_file(updated, c.field));
  }
}

TEST_F(GeneratedUpdates, APathWithoutATableIsRefusedWith523AndItsText) {
  const std::string row = write({{"NAME", "kept"}});
  std::string text;
  // The path itself supplies the expected text, so the source can be compared in full below.
  gen_path({"NOSUCH"})->PathText(true, false, 0, false, text);
  const com::Error no_table = raised([&] { update(row, {{"NAME", "lost"}}, "NOSUCH"); });
  EXPECT_EQ(523, no_table.number());
  EXPECT_EQ("IAppObjWrite:UpdateRecord" + cdbserver::ErrorDescription(523) +
                "||Return Value = -2,FldName=PATH,FldValue=" + text,
            no_table.source());
  EXPECT_EQ(cdbserver::ErrorDescription(523), no_table.description());
  EXPECT_EQ("KEPT", stored(row, "NAME"));
  // Without a table there is no parent to follow either: nothing to move, nothing raised.
  Variant no_values = pairs_of({});
  std::string id = row;
  writes_->MoveRecord(arg(gen_path({"NOSUCH"})), id, no_values);
}

TEST_F(GeneratedUpdates, ARecordThatFollowsItsParentIsNotMoved) {
  const std::string parent = write({{"NAME", "PARENT"}});
  cdbserver::testing::TableFiller fill(install(), app(), "gen.ac");
  fill.insert(cdbserver::testing::TableFiller::related(fill.header("GENREC")), {{"NAME", "PARENT"}, {"PART", "P1"}});
  HubSink sink;
  com::Ptr<qv::IRecordPath> children = gen_path({"GENREC:" + parent, "GENCHILD"});
  std::string needed, start;
  Variant values, ids;
  int32_t all = 99999999;
  writes_->ReturnRecords(children, needed, values, ids, start, all);
  ASSERT_EQ(1, ids.array().ubound());
  std::string child = com::CStr(ids.array().get({1}));
  Variant no_values = pairs_of({});
  // The child already sits under the parent that its NAME points to, so there is nothing to
  // change. The identifier read again below must be the same.
  writes_->MoveRecord(children, child, no_values);
  writes_->ReturnRecords(children, needed, values, ids, start, all);
  EXPECT_EQ(child, com::CStr(ids.array().get({1})));
  // Only the next write reaches the sink.
  write({{"NAME", "OTHER"}});
  ASSERT_TRUE(sink.received(1));
  EXPECT_EQ(1, sink.count());
}

}  // namespace
