/*
 * Checks how the four reserved definitions (xref, object, type and domain) load from the sample
 * installation, which columns they list and how they join a map. The functions under test take no
 * handle: what one call loads or switches stays for the next, so the fixture resets that state
 * before a test and frees it after. A test that needs the definitions loads them first, and the
 * linking test unlinks them before it frees the map, which only borrows them.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "model/acdef.h"
#include "model/acmap.h"
#include "model/model_text.h"
#include "model/object_widths.h"
#include "model/qv6_compat.h"
#include "message_capture.h"
#include "model_fixture.h"
#include "model/reserved.h"
#include "temp_dir.h"

namespace {


class Reserved : public MessageCapture {
 protected:
  void SetUp() override {
    MessageCapture::SetUp();
    reset_model_state();
  }
  void TearDown() override {
    // Runs while the base fixture still stands, in the reverse of SetUp. Google Test calls
    // TearDown after a failed ASSERT too, so a test that stops early still gives its definitions
    // back.
    reserved_free();
    MessageCapture::TearDown();
  }
};

// Walks the table's linked fields and gives the first whose name matches in either case, or null
// when the list ends without one.
const QVCFG_FLD* find_nocase(const QVCFG_CDB* cdb, const char* name) {
  for (const QVCFG_FLD* fld = cdb->first_field; fld != nullptr; fld = fld->next) {
    if (text_equal_nocase(fld->name, name)) return fld;
  }
  return nullptr;
}

TEST_F(Reserved, SampleDefinitionsLoadWithTheirMarksAndEveryBoundColumn) {
  ASSERT_EQ(reserved_load(kSampleInstall.c_str()), 0);
  // The message after << is evaluated only when the expectation fails, so front() is not called on
  // an empty list.
  EXPECT_TRUE(shown().empty()) << texts().front();
  struct Case {
    ReservedAc which;
    const char* table;
    uint32_t mark;
  };
  for (const Case& c : {Case{ReservedAc::xref, "xref", 0x8000}, Case{ReservedAc::object, "object", 0x2000},
                        Case{ReservedAc::type, "type", 0x4000}, Case{ReservedAc::domain, "domain", 0x0800}}) {
    // This and the null check below must be ASSERTs, because the lines after them dereference the
    // first table.
    ASSERT_TRUE(reserved_loaded(c.which)) << c.table;
    const QVCFG_CDB* cdb = reserved_acdef(c.which)->first_cdb;
    ASSERT_NE(cdb, nullptr) << c.table;
    EXPECT_TRUE(text_equal_nocase(cdb->name, c.table));
    // The mask must leave exactly the one mark: for object the result has to be 0x2000, so a
    // second mark such as 0x4000 on the same table would fail here.
    EXPECT_EQ(cdb->flags & CDB_RESERVED, c.mark) << c.table;
    EXPECT_EQ(reserved_mark(c.which), c.mark);
    EXPECT_TRUE(cdb_is_header(cdb)) << c.table;
    int32_t count = 0;
    const char* const* columns = reserved_columns(c.which, &count);
    for (int32_t i = 0; i < count; ++i) {
      EXPECT_NE(find_nocase(cdb, columns[i]), nullptr) << c.table << "." << columns[i];
    }
  }
  EXPECT_EQ(object_column_width(OBJW_TAGDESCR), 80);
  EXPECT_EQ(object_column_width(OBJW_TAGCHGBITS), 3);
  EXPECT_EQ(object_column_width(OBJW_TASKNAME), 16);
  EXPECT_EQ(reserved_load(kSampleInstall.c_str()), 0);  // nothing is read twice
}

TEST_F(Reserved, MissingTypeDefinitionIsReportedAfterTheOnesBefore) {
  TempDir install;
  install.mkdir("ac");
  // Everything but type.ac is copied. Since domain.ac is present, its staying unloaded further
  // down can only come from the load stopping at the first failure.
  for (const char* file : {"xref.ac", "object.ac", "domain.ac"}) {
    std::filesystem::copy_file(kSampleInstall + "/ac/" + file, install / (std::string("ac/") + file));
  }
  EXPECT_EQ(reserved_load(install.path().c_str()), -1);
  // The whole list is compared, so a second message, for instance about domain.ac, would fail as
  // well.
  EXPECT_EQ(texts(), std::vector<std::string>{
                         "Error|The tag type definition type.ac cannot be read."});
  EXPECT_TRUE(reserved_loaded(ReservedAc::xref));
  EXPECT_TRUE(reserved_loaded(ReservedAc::object));
  EXPECT_FALSE(reserved_loaded(ReservedAc::type));
  EXPECT_FALSE(reserved_loaded(ReservedAc::domain));
  reserved_free();
  EXPECT_FALSE(reserved_loaded(ReservedAc::xref));
  // After the free the accessor still gives a structure that can be read, with its file name
  // cleared, rather than a null pointer.
  EXPECT_EQ(reserved_acdef(ReservedAc::type)->file_name, nullptr);
}

TEST_F(Reserved, ElementLengthColumnFollowsTheCompatibilityRule) {
  struct Case {
    const char* environment;
    bool compat_switch;
    const char* column;
  };
  // Either setting alone turns the rule on: "yes" with the switch off gives SEGELEMSIZ, and so
  // does the switch with the variable unset. The value "false" counts as not set, and it does not
  // overrule the switch.
  for (const Case& c : {Case{"yes", false, "SEGELEMSIZ"}, Case{"false", true, "SEGELEMSIZ"},
                        Case{nullptr, false, "SEGELEMLEN"}, Case{"false", false, "SEGELEMLEN"},
                        Case{nullptr, true, "SEGELEMSIZ"}}) {
    if (c.environment != nullptr) {
      setenv("QV6COMPAT", c.environment, 1);
    } else {
      unsetenv("QV6COMPAT");
    }
    qv6_compat_set(c.compat_switch ? 1 : 0);
    int32_t count = 0;
    const char* const* columns = reserved_columns(ReservedAc::type, &count);
    // Must stop the test on a mismatch, since the next line indexes the fifth column.
    ASSERT_EQ(count, 8);
    EXPECT_STREQ(columns[4], c.column) << (c.environment ? c.environment : "unset");
  }
  // The variable belongs to the whole process, so both settings are put back for the tests that
  // follow.
  unsetenv("QV6COMPAT");
  qv6_compat_set(0);
}

TEST_F(Reserved, LinkingAddsTheFourReservedAcsToTheMap) {
  ASSERT_EQ(reserved_load(kSampleInstall.c_str()), 0);
  QVCFG_ACMAP* map = acmap_new(kSampleInstall.c_str());
  ASSERT_EQ(acmap_read(map), 0);
  // Counted before linking, so that the later check holds for however many entries the sample's
  // own map has.
  int32_t listed = 0;
  for (QVCFG_AC* entry = map->first; entry != nullptr; entry = entry->next) ++listed;
  ASSERT_EQ(reserved_link(map), 0);
  int32_t linked = 0;
  for (QVCFG_AC* entry = map->first; entry != nullptr; entry = entry->next) ++linked;
  EXPECT_EQ(linked, listed + 4);
  QVCFG_AC* object = acmap_find(map, "object.ac");
  ASSERT_NE(object, nullptr);
  EXPECT_EQ(object->definition, reserved_acdef(ReservedAc::object));
  // With the flag at 0 the map does not free the definition, which stays with the reserved module.
  EXPECT_EQ(object->owns_definition, 0);
  EXPECT_EQ(acmap_find_table(map, "XREF"), reserved_acdef(ReservedAc::xref)->first_cdb);
  reserved_unlink(map);
  // Unlinking clears the entry's definition but leaves the entry in the map, so the pointer found
  // earlier can still be read.
  EXPECT_EQ(object->definition, nullptr);
  acmap_free(map);
  EXPECT_NE(reserved_acdef(ReservedAc::object)->first_cdb, nullptr);  // not the map's to free
}

}  // namespace
