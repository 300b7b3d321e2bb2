/*
 * Checks that a row snapshot copies a table's column values, sequence number, select keys and
 * domain into one block, finds them there by name, and writes them back. The first two tests
 * follow the order new, save, find or restore, free, once with column buffers attached and once
 * without. The last one covers the separate pair that saves and restores only the select keys.
 */
#include <cstring>
#include <vector>

#include "model_fixture.h"
#include "model/row_snapshot.h"

namespace {

TEST_F(ModelTest, SnapshotSavesAndRestoresEveryValueOfTheTable) {
  QVCFG_CDB* cdb = table("t");
  QVCFG_FLD* name = field(cdb, "NAME", 8);
  QVCFG_FLD* note = field(cdb, "NOTE", 4);
  ASSERT_EQ(cdb_set_seq(cdb, "SEQ", 5, &fault_), 0);
  QVCFG_SELFLD* sel = select(cdb, "GRP", 6);
  ASSERT_EQ(cdb_set_domain(cdb, "DOM", 3, &fault_), 0);
  // Each slot is the column width plus a terminator: 8 + 1 for NAME, then 4 + 1 for NOTE, so NOTE
  // starts at offset 9.
  std::vector<char> values(9 + 5);  // what the table layer allocates while the table is open
  name->value = values.data();
  note->value = values.data() + 9;
  std::strcpy(name->value, "PUMP1");
  std::strcpy(note->value, "ab");
  cdb->seq_field->value = 42;
  std::strcpy(sel->value, "G1");
  std::strcpy(cdb->domain_field->value, "SH");

  RowSnapshot snapshot;
  ASSERT_TRUE(snapshot_new(cdb, &snapshot));
  // NAME and NOTE take 9 and 5 bytes, the sequence number 4, GRP 6 + 1 and the domain 3 + 1, which
  // makes 29.
  EXPECT_EQ(snapshot.size, 9u + 5u + 4u + 7u + 4u);
  snapshot_save(cdb, &snapshot);
  std::strcpy(name->value, "OTHER");
  cdb->seq_field->value = 7;
  std::strcpy(sel->value, "G2");
  std::strcpy(cdb->domain_field->value, "US");
  // The lower-case name finds the column NAME, and the answer is the saved text although the live
  // value is now OTHER.
  EXPECT_STREQ(snapshot_find(cdb, &snapshot, "name"), "PUMP1");
  EXPECT_STREQ(snapshot_find(cdb, &snapshot, "GRP"), "G1");
  EXPECT_EQ(snapshot_find(cdb, &snapshot, "NONE"), nullptr);

  snapshot_restore(cdb, &snapshot);
  EXPECT_STREQ(name->value, "PUMP1");
  EXPECT_STREQ(note->value, "ab");
  EXPECT_EQ(cdb->seq_field->value, 42);
  EXPECT_STREQ(sel->value, "G1");
  EXPECT_STREQ(cdb->domain_field->value, "SH");
  snapshot_free(&snapshot);
  // Both pointers lead into the local vector, which ends with this test body while the table
  // belongs to the fixture.
  name->value = note->value = nullptr;
}

TEST_F(ModelTest, SnapshotOfAClosedTableKeepsItsSlotsEmpty) {
  QVCFG_CDB* cdb = table("t");
  field(cdb, "A", 4);
  QVCFG_SELFLD* sel = select(cdb, "A", 4);
  std::strcpy(sel->value, "K");
  RowSnapshot snapshot;
  ASSERT_TRUE(snapshot_new(cdb, &snapshot));
  snapshot_save(cdb, &snapshot);
  EXPECT_STREQ(snapshot.block, "");
  EXPECT_STREQ(snapshot_find(cdb, &snapshot, "A"), "K");  // the last match wins
  snapshot_free(&snapshot);
}

TEST_F(ModelTest, SelectSaveAndRestoreRoundTripTheKeys) {
  QVCFG_CDB* cdb = table("t");
  QVCFG_SELFLD* sel = select(cdb, "GRP", 4);
  ASSERT_EQ(cdb_set_seq(cdb, "SEQ", 5, &fault_), 0);
  ASSERT_EQ(cdb_set_domain(cdb, "DOM", 3, &fault_), 0);
  std::strcpy(sel->value, "G1");
  cdb->seq_field->value = 9;
  std::strcpy(cdb->domain_field->value, "SH");
  int32_t seq = 0;
  const char* domain = nullptr;
  cdb_select_save(cdb, &seq, &domain);
  EXPECT_EQ(seq, 9);
  EXPECT_STREQ(domain, "SH");
  std::strcpy(sel->value, "G2");
  // The sequence number and domain come from the arguments, not from the save, while the select
  // key G1 comes back from what the save kept.
  cdb_select_restore(cdb, 3, "USERX");
  EXPECT_STREQ(sel->value, "G1");
  EXPECT_EQ(cdb->seq_field->value, 3);
  EXPECT_STREQ(cdb->domain_field->value, "USE");  // cut to the domain width
}

}  // namespace
