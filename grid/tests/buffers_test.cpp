// The row edit buffers, one case per rule that the grid's editing relies on.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "DirtyRows.h"
#include "PastedRows.h"
#include "com/array.h"
#include "com/basic.h"

namespace qorvgrid {
namespace {

// A row of one field, stored at element 1, where field_of reads it.
com::Variant values(const std::string &field) {
  com::Array row(com::VarType::Variant, {{0, 1}});
  row.set({1}, com::Variant(field));
  return com::Variant(std::move(row));
}

// The index as "key:sequence ...".
std::string ordered(const DirtyRows &rows) {
  // The Variant stays in a local because the array reference taken from it must remain valid
  // through the loop.
  com::Variant ids = rows.OrderedRowIDs();
  const com::Array &index = ids.array();
  std::string text;
  for (int32_t i = 1; i <= index.ubound(2); ++i) {
    // The first subscript picks the key (1) or the sequence (2); the second is the position in the
    // order.
    text += (i > 1 ? " " : "") + com::CStr(index.get({1, i})) + ":" + com::CStr(index.get({2, i}));
  }
  return text;
}

std::string field_of(const std::shared_ptr<RowData> &row) {
  // A missing entry reads "none", so a case can show that a key is gone without dereferencing
  // null.
  return row ? com::CStr(row->RowValues.array().get({1})) : "none";
}

std::string row_numbers(const com::Variant &list) {
  const com::Array &rows = list.array();
  // Element 0 is printed too: "[,4,9]" is a blank element 0 followed by two rows, and "[]" is a
  // list without rows.
  std::string text = "[" + com::CStr(rows.get({0}));
  for (int32_t i = 1; i <= rows.ubound(); ++i) text += "," + com::CStr(rows.get({i}));
  return text + "]";
}

struct Case {
  const char *rule;
  // Each run builds its own buffers and returns their state as text, so no case depends on
  // another.
  std::function<std::string()> run;
  std::string expected;
};

const Case cases[] = {
    {"a blank RowID adds nothing",
     [] {
       DirtyRows rows;
       return std::string(rows.Add("   ", "1") ? "object" : "none") + " " + std::to_string(rows.Count());
     },
     "none 0"},
    {"R5 goes between 3 and 7",
     [] {
       // 5 is added last, so only its sequence can place it between 3 and 7.
       DirtyRows rows;
       for (const char *seq : {"1", "3", "7", "5"}) rows.Add(std::string("R") + seq, seq);
       return ordered(rows);
     },
     "R1:1 R3:3 R5:5 R7:7"},
    {"below the first goes in front, above the last at the end",
     [] {
       // R3 is added first, yet FirstItem answers R1: first and last follow the index, not the
       // order of adding.
       DirtyRows rows;
       for (const char *seq : {"3", "7", "1", "9"}) rows.Add(std::string("R") + seq, seq);
       return ordered(rows) + " first " + rows.FirstItem()->RowID + " last " + rows.LastItem()->RowID;
     },
     "R1:1 R3:3 R7:7 R9:9 first R1 last R9"},
    {"a sequence already indexed is not indexed for another key",
     [] {
       // Count tells entries, not index elements: both keys are held, but a walk over
       // OrderedRowIDs meets R3 alone.
       DirtyRows rows;
       rows.Add("R3", "3");
       rows.Add("4711", "3");
       return ordered(rows) + " " + std::to_string(rows.Count());
     },
     "R3:3 2"},
    {"re-adding a key updates its entry in place; a padded key makes an object it does not store",
     [] {
       DirtyRows rows;
       auto first = rows.Add("R5", "5", values("a"));
       auto again = rows.Add("R5", "5", values("b"));
       // The padded key returns a separate object holding "c", while the buffer still counts one
       // entry and R5 keeps "b". A caller cannot take a returned object as proof that it was
       // stored.
       auto padded = rows.Add(" R5", "5", values("c"));
       return ordered(rows) + " " + field_of(rows.Item("R5")) + " " + std::to_string(rows.Count()) +
              (again == first ? " same" : " other") + (padded == first ? " same" : " other");
     },
     "R5:5 b 1 same other"},
    {"re-adding under a new sequence lists the key twice",
     [] {
       DirtyRows rows;
       rows.Add("R5", "5", values("a"));
       // Both index elements lead to the one entry, which now has sequence 8. Code that walks the
       // index must therefore drop repeats, as ordered_entries does with its set.
       rows.Add("R5", "8", values("b"));
       return ordered(rows) + " " + rows.Item("R5")->RowSequence + " " + field_of(rows.Item("R5"));
     },
     "R5:5 R5:8 8 b"},
    {"MoveRow re-keys an added row by its sequence",
     [] {
       DirtyRows added;
       added.Add("R7", "7", values("x"));
       // The second argument is an offset, not a target: 7 + 2 gives 9, and the former key R7 no
       // longer finds the row.
       added.MoveRow("R7", 2, "R9");
       return ordered(added) + " " + field_of(added.Item("R9")) + " " + field_of(added.Item("R7"));
     },
     "R9:9 x none"},
    {"MoveRow of an inserted row keeps its prefix",
     [] {
       DirtyRows inserted;
       inserted.put_KeyPrefix("I");
       inserted.Add("I12", "12", values("y"));
       // 12 - 3 gives sequence 9, but the key stays I12, so the entry is still found under it.
       inserted.MoveRow("I12", -3, "");
       return ordered(inserted) + " " + field_of(inserted.Item("I12")) + " " + inserted.Item("I12")->RowSequence;
     },
     "I12:9 y 9"},
    {"MoveRow of a row keyed by its row identifier changes nothing",
     [] {
       DirtyRows updated;
       updated.Add("12", "7", values("z"));
       // The key "12" is not built from the sequence 7, so key and sequence both stay, whatever
       // offset and new key are passed.
       updated.MoveRow("12", 2, "R9");
       return ordered(updated) + " " + field_of(updated.Item("12"));
     },
     "12:7 z"},
    {"an empty buffer orders nothing",
     [] {
       DirtyRows rows;
       com::Variant ids = rows.OrderedRowIDs();
       const com::Array &index = ids.array();
       // The second dimension is 0..0 when nothing is indexed, so loops from 1 to its upper bound
       // run zero times and need no check for an empty buffer.
       return std::to_string(index.lbound(1)) + ".." + std::to_string(index.ubound(1)) + "," +
              std::to_string(index.lbound(2)) + ".." + std::to_string(index.ubound(2)) + " " +
              (rows.FirstItem() || rows.LastItem() ? "items" : "no items");
     },
     "0..2,0..0 no items"},
    {"Remove drops the entry and its index element; Clear drops all",
     [] {
       DirtyRows rows;
       rows.Add("R2", "2");
       rows.Add("R4", "4");
       rows.Remove("R2");
       // Removing a key that was never added must pass without an error. ForgetWrittenRow asks
       // several buffers in turn to drop a row, and an error from one would skip the rest.
       rows.Remove("R8");
       std::string after = ordered(rows);
       rows.Clear();
       return after + " " + std::to_string(rows.Count()) + " " + ordered(rows);
     },
     "R4:4 0 "},
    {"a pasted cell is replaced, then removed",
     [] {
       PastedRowData row;
       row.AddColValue(com::Variant(int32_t{3}), "A");
       row.AddColValue(com::Variant(int32_t{3}), "B");
       // Element {1, k} holds the column number and {2, k} its value; the second add for column 3
       // leaves one column, now "B".
       std::string one = std::to_string(row.NumberColumns()) + " " + com::CStr(row.get_ColValues().array().get({2, 1}));
       row.AddColValue(com::Variant(int32_t{5}), "C");
       row.RemoveColValue(com::Variant(int32_t{3}));
       // With column 3 gone, column 5 has moved down to the first position, so positions do not
       // outlast a removal.
       std::string shifted = com::CStr(row.get_ColValues().array().get({1, 1}));
       row.RemoveColValue(com::Variant(int32_t{5}));
       return one + " " + shifted + " " + std::to_string(row.NumberColumns());
     },
     "1 B 5 0"},
    {"rows before and after a row, in the order they were pasted",
     [] {
       PastedRows rows;
       // Row 12 is pasted first but lies after 10, so it appears only in the second list; nothing
       // lies after 20.
       for (int32_t row : {12, 4, 9}) rows.Add(row);
       return row_numbers(rows.ReturnAllRowsBeforeRow(10)) + " " + row_numbers(rows.ReturnAllRowsAfterRow(10)) + " " +
              row_numbers(rows.ReturnAllRowsAfterRow(20));
     },
     "[,4,9] [,12] []"},
    {"a pasted row moves with its cells and replaces the one there",
     [] {
       PastedRows rows;
       rows.Add(4)->AddColValue(com::Variant(int32_t{1}), "moved");
       rows.Add(6)->AddColValue(com::Variant(int32_t{2}), "gone");
       // Here both arguments are row numbers, unlike the offset that DirtyRows takes. The cells of
       // row 4 replace those of row 6, leaving one row.
       rows.MoveRow(4, 6);
       // No row 30 was pasted, so this move creates nothing at 4.
       rows.MoveRow(30, 4);
       return std::to_string(rows.Count()) + " " + (rows.Item(4) ? "4 there" : "4 gone") + " " +
              com::CStr(rows.Item(6)->get_ColValues().array().get({2, 1}));
     },
     "1 4 gone moved"},
};

TEST(RowEditBuffers, FollowTheirRules) {
  // EXPECT_EQ lets the remaining cases run after a mismatch, and the rule's text names the one
  // that failed.
  for (const Case &each : cases) EXPECT_EQ(each.expected, each.run()) << each.rule;
}

}  // namespace
}  // namespace qorvgrid
