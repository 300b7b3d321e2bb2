/*
 * Adds a task of small tables to an installed copy, fills them with known rows and builds the
 * paths, names and lists that tests use to reach them. The description and map entry are written
 * first, because the filler works from the description file. Rows are then inserted parent before
 * child, through headers taken from the parent's header. Tests rely on the exact row counts and
 * names, so a change to the data here changes what they expect.
 */
#include "rows_application.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

#include "com/array.h"
#include "com/create.h"
#include "table_filler.h"

namespace cdbserver::testing {

namespace {

// The tables differ in what they exercise: PARENT and HOUSE have related tables, TAGGED has two
// tag fields, ORDERED is sequenced and PLAIN follows the norowid line. HOUSE relates ROOM before
// DOOR, and the constructor fetches them by that position, so the two must keep their order.
constexpr const char *rows_ac =
    "task \"ROWS\", \"Rows\"\n"
    "ct \"NUMBERS\", \"numbers\", \"Numbers\"\n\tedit default\n\tdomain \"DOMAIN\", 8\n"
    "\tfield \"NAME\", \"CHARACTER\", 8, , , , , , \"u\" heading \"Name\", 8\n"
    "\tfield \"NOTE\", \"CHARACTER\", 12, , , , , , \"b\" heading \"Note\", 12\n"
    "\tindex \"NUMNDX\", \"DOMAIN+NAME\", 0\nend\n"
    "ct \"EMPTY\", \"empty\", \"Empty\"\n\tedit default\n\tdomain \"DOMAIN\", 8\n"
    "\tfield \"NAME\", \"CHARACTER\", 8, , , , , , \"u\"\n\tindex \"EMPNDX\", \"DOMAIN+NAME\", 0\nend\n"
    "ct \"PARENT\", \"parent\", \"Parents\"\n\tedit default\n\tdomain \"DOMAIN\", 8\n"
    "\tfield \"GROUP\", \"CHARACTER\", 8, , , , , , \"u\" relate \"CHILD\", \"GROUP\", \"\"\n"
    "\tindex \"PARNDX\", \"DOMAIN+GROUP\", 0\nend\n"
    "ct \"CHILD\", \"child\", \"Children\"\n\tedit default\n\tdomain \"DOMAIN\", 8\n"
    "\tselect \"GROUP\", 8\n\tfield \"GROUP\", \"CHARACTER\", 8, , , , , , \"ur\"\n"
    "\tfield \"NAME\", \"CHARACTER\", 8, , , , , , \"u\"\n\tindex \"CHINDX\", \"DOMAIN+GROUP+NAME\", 0\nend\n"
    "ct \"TAGGED\", \"tagged\", \"Tagged\"\n\tedit default\n\tdomain \"DOMAIN\", 8\n"
    "\tfield \"T\", \"TAG\", 32, , \"tagtypes\", , , , \"bu\"\n\ttype \"T\"\n"
    "\tfield \"B\", \"CHARACTER\", 8, , , , , , \"bu\"\n\tfield \"U\", \"TAG\", 32, , \"tagtypes\", , , , \"bu\"\n"
    "\tindex \"TAGNDX\", \"DOMAIN\", 0\nend\n"
    "norowid\n"
    "ct \"PLAIN\", \"plain\", \"Plain\"\n\tedit default\n\tdomain \"DOMAIN\", 8\n"
    "\tfield \"NAME\", \"CHARACTER\", 8, , , , , , \"u\"\n\tindex \"PLNNDX\", \"DOMAIN+NAME\", 0\nend\n"
    "ct \"HOUSE\", \"house\", \"Houses\"\n\tedit default\n\tdomain \"DOMAIN\", 8\n"
    "\tfield \"HOUSE\", \"CHARACTER\", 8, , , , , , \"u\" relate \"ROOM\", \"HOUSE\", \"\" relate \"DOOR\", \"HOUSE\", \"\"\n"
    "\tfield \"OWNER\", \"TAG\", 32, , \"tagtypes\", , , , \"bu\"\n\tindex \"HOUSENDX\", \"DOMAIN+HOUSE\", 0\nend\n"
    "ct \"ROOM\", \"room\", \"Rooms\"\n\tedit default\n\tdomain \"DOMAIN\", 8\n"
    "\tselect \"HOUSE\", 8\n\tfield \"HOUSE\", \"CHARACTER\", 8, , , , , , \"ur\"\n"
    "\tfield \"NAME\", \"CHARACTER\", 8, , , , , , \"u\"\n\tindex \"ROOMNDX\", \"DOMAIN+HOUSE+NAME\", 0\nend\n"
    "ct \"DOOR\", \"door\", \"Doors\"\n\tedit default\n\tdomain \"DOMAIN\", 8\n"
    "\tselect \"HOUSE\", 8\n\tfield \"HOUSE\", \"CHARACTER\", 8, , , , , , \"ur\"\n"
    "\tfield \"NAME\", \"CHARACTER\", 8, , , , , , \"u\"\n\tindex \"DOORNDX\", \"DOMAIN+HOUSE+NAME\", 0\nend\n"
    "ct \"ORDERED\", \"ordered\", \"Ordered\"\n\tedit default\n\tdomain \"DOMAIN\", 8\n\tseq \"SEQNUM\", 8\n"
    "\tfield \"SEQNUM\", \"NUMBER\", 8, , , , , , \"r\"\n\tfield \"NAME\", \"CHARACTER\", 8, , , , , , \"u\"\n"
    "\tindex \"ORDNDX\", \"DOMAIN+SEQNUM\", 0\nend\n";

// Starts with a newline because it is appended to an existing map, whose last line may not end in
// one. A table added to rows_ac needs its CT line here too.
constexpr const char *rows_map =
    "\nAC \"rows.ac\"\nBEGIN\n\tTASK \"ROWS\"\n\tTITLE \"Rows\"\n\tCT \"NUMBERS\"\n\tCT \"EMPTY\"\n"
    "\tCT \"PARENT\"\n\tCT \"CHILD\"\n\tCT \"PLAIN\"\n\tCT \"HOUSE\"\n\tCT \"ROOM\"\n\tCT \"DOOR\"\n\tCT \"ORDERED\"\n\tCT \"TAGGED\"\nEND\n";

}  // namespace

// numbers sets how many NUMBERS rows are made, and 0 leaves that table empty; the other tables get
// the same rows each time.
RowsApplication::RowsApplication(int32_t numbers) {
  // The stream is a temporary that is closed at the end of the statement, so the file is complete
  // on disk before the filler is created.
  std::ofstream(install() + "/ac/rows.ac") << rows_ac;
  std::ofstream(install() + "/ac/ac2ct.map", std::ios::app) << rows_map;
  TableFiller fill(install(), app(), "rows.ac");
  QVCFG_CDB *table = fill.header("NUMBERS");
  for (int32_t n = 1; n <= numbers; ++n) fill.insert(table, {{"NAME", number_name(n)}, {"NOTE", "note " + std::to_string(n)}});
  QVCFG_CDB *parent = fill.header("PARENT");
  fill.insert(parent, {{"GROUP", "G1"}});
  fill.insert(parent, {{"GROUP", "G2"}});
  QVCFG_CDB *child = TableFiller::related(parent);
  for (int32_t n = 1; n <= 5; ++n) {
    // C1 to C3 belong to G1, and C4 and C5 to G2, so the two groups can be told apart by their
    // counts.
    fill.insert(child, {{"GROUP", n <= 3 ? "G1" : "G2"}, {"NAME", "C" + std::to_string(n)}});
  }
  QVCFG_CDB *plain = fill.header("PLAIN");
  for (int32_t n = 1; n <= 3; ++n) fill.insert(plain, {{"NAME", "P" + std::to_string(n)}});
  QVCFG_CDB *house = fill.header("HOUSE");
  const char *owners[] = {"FLOW", "", "PUMP1"};
  // H1 is owned by FLOW and H3 by PUMP1, while H2 has a blank owner.
  for (int32_t n = 1; n <= 3; ++n) fill.insert(house, {{"HOUSE", "H" + std::to_string(n)}, {"OWNER", owners[n - 1]}});
  // Index 1 is the second relation of HOUSE, which is DOOR; the call without an index gives ROOM.
  QVCFG_CDB *room = TableFiller::related(house), *door = TableFiller::related(house, 1);
  fill.insert(room, {{"HOUSE", "H1"}, {"NAME", "R1"}});
  fill.insert(room, {{"HOUSE", "H1"}, {"NAME", "R2"}});
  fill.insert(room, {{"HOUSE", "H2"}, {"NAME", "R3"}});
  fill.insert(door, {{"HOUSE", "H1"}, {"NAME", "D1"}});
  QVCFG_CDB *ordered = fill.header("ORDERED");
  // SEQNUM is not given, so the rows rely on the order of insertion.
  for (int32_t n = 1; n <= 10; ++n) fill.insert(ordered, {{"NAME", "O" + std::to_string(n)}});
}

// Each level is a table name, optionally followed by ":" and a row identifier or by "?" and a
// filter. HOUSE:id then DOOR gives the doors of that house.
com::Ptr<qv::IRecordPath> RowsApplication::rows_path(const std::vector<std::string> &levels) {
  auto path = com::create<qv::IRecordPath>("QorvCDBObjects.cRecordPath");
  path->put_Application(app());
  path->put_Task("ROWS");
  path->put_Domain("SHARED");
  for (size_t i = 0; i < levels.size(); ++i) {
    const std::string &level = levels[i];
    // The first mark decides the kind, so a colon inside a filter stays part of its text. With no
    // mark, substr takes the whole level as the table name.
    const size_t mark = level.find_first_of(":?");
    path->AddLevel(level.substr(0, mark));
    if (mark == std::string::npos) continue;
    const std::string rest = level.substr(mark + 1);
    if (level[mark] == ':') {
      path->AddSelection("$ROW", rest, com::Variant(), com::Variant());
    } else {
      // Filters address their level by a number that starts at 1, hence i + 1 for the zero-based
      // index.
      path->SetFilter(rest, static_cast<int32_t>(i + 1), "");
    }
  }
  return path;
}

std::string RowsApplication::number_name(int32_t n) {
  char name[16];
  // Padding to five digits makes text order equal number order, which the index on NAME needs: 3
  // gives N00003 and 10 gives N00010.
  std::snprintf(name, sizeof name, "N%05d", n);
  return name;
}

// Both ends are included, so 3 and 5 give three names; a last below first gives none.
std::vector<std::string> RowsApplication::numbers(int32_t first, int32_t last) {
  std::vector<std::string> names;
  for (int32_t n = first; n <= last; ++n) names.push_back(number_name(n));
  return names;
}

com::Variant RowsApplication::list_of(const std::vector<std::string> &items) {
  // The bounds are 0 To n - 1, so the first item is element 0. Writers that count fields from 1
  // need a filler in front.
  com::Array list(com::VarType::Variant, {{0, static_cast<int32_t>(items.size()) - 1}});
  for (size_t i = 0; i < items.size(); ++i) list.set({static_cast<int32_t>(i)}, com::Variant(items[i]));
  return com::Variant(std::move(list));
}

// Here DOMAIN is an ordinary first field of the table, unlike in the ROWS tables, which declare it
// on a domain line. Each call appends another map entry, so call it once per install.
void AddDisplayTask(const std::string &install) {
  std::ofstream(install + "/ac/ndisp.ac")
      << "task \"NDISP\", \"Displays\"\n"
         "ct \"NDISP\", \"ndisp\", \"Displays\"\n\tedit default\n"
         "\tfield \"DOMAIN\", \"CHARACTER\", 8, , , , , , \"u\" heading \"Domain\", 8\n"
         "\tfield \"DISPLAY\", \"CHARACTER\", 32, , , , , , \"u\" heading \"Display\", 16\n"
         "\tindex \"NDISPNDX\", \"DOMAIN+DISPLAY\", 0\nend\n";
  std::ofstream(install + "/ac/ac2ct.map", std::ios::app)
      << "\nAC \"NDISP.AC\"\nBEGIN\n\tTASK \"NDISP\"\n\tTITLE \"Displays\"\n\tCT \"NDISP\"\nEND\n";
}

}  // namespace cdbserver::testing
