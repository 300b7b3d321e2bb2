/*
 * Pins down the fixed-width tag and cross-reference records behind the C API: where the fields
 * lie, how values are cut to fit, and which code a refused call returns. A record is created
 * through a pointer's address, filled and read by attribute constant, and destroyed through the
 * same address, which sets the pointer back to null. Two kinds of getter are compared throughout:
 * one copies into the caller's buffer, the other hands out an address inside the record.
 */
#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <string>

#include "qvcfg.h"
#include "tags/tag_records.h"

namespace {

struct Width {
    int32_t attr;
    size_t offset;
    size_t kept;  // characters kept of a long value
};

// Every attribute keeps its field's width less one and lies where the tag-edit files expect it.
TEST(TagRecords, EveryAttributeKeepsItsWidth) {
    // Offsets follow from the widths: the name keeps 32 characters plus a terminator, so the
    // domain starts at 33, and 33 + 8 + 1 puts the type at 42. The default value ends at 132 + 81
    // = 213, which leaves 17 bytes before 230 that no attribute here covers.
    const Width widths[] = {
        {QVCFGTAG_ATTR_NAME, 0, 32},      {QVCFGTAG_ATTR_DOMAIN, 33, 8},
        {QVCFGTAG_ATTR_TYPE, 42, 8},      {QVCFGTAG_ATTR_DESCR, 51, 80},
        {QVCFGTAG_ATTR_DFLTVAL, 132, 80}, {QVCFGTAG_ATTR_DIMEN, 230, 16},
        {QVCFGTAG_ATTR_MSGLEN, 247, 5},   {QVCFGTAG_ATTR_PERWHEN, 253, 6},
        {QVCFGTAG_ATTR_CHGBITS, 260, 3},  {QVCFGTAG_ATTR_FLAGS, 264, 4},
    };
    QVCFG_TAG* tag = nullptr;
    ASSERT_EQ(qvCfgTag_create(&tag), 0);
    // Longer than the widest field (80 characters), so each set in the loop has to cut the value
    // and still report success.
    const std::string long_value(100, 'A');
    for (const Width& w : widths) {
        SCOPED_TRACE(w.attr);
        ASSERT_EQ(qvCfgTag_set_attrval(tag, w.attr, long_value.c_str()), 0);
        const char* stored = nullptr;
        ASSERT_EQ(qvCfgTag_get_attrvalp(tag, w.attr, &stored), 0);
        // The getter returns the field's own address, not a copy, so the pointer is good only
        // while the record lives. Comparing addresses also catches a field that moved although its
        // text reads back correctly.
        EXPECT_EQ(stored, reinterpret_cast<const char*>(tag) + w.offset);
        EXPECT_EQ(std::string(stored), long_value.substr(0, w.kept));
    }
    EXPECT_EQ(std::string(tag->task), "");  // the task has no constant
    qvCfgTag_destroy(&tag);
    EXPECT_EQ(tag, nullptr);
}

TEST(TagRecords, ReadingCopiesAtMostTheBufferLessOne) {
    QVCFG_TAG* tag = nullptr;
    ASSERT_EQ(qvCfgTag_create(&tag), 0);
    ASSERT_EQ(qvCfgTag_set_attrval(tag, QVCFGTAG_ATTR_NAME, "MOTOR"), 0);
    char buffer[8];
    const struct {
        int32_t length;
        // "untouched" is a marker, not text the getter returns: a length of zero or less leaves
        // the buffer alone and still yields 0. Length 4 leaves room for "MOT" and a terminator,
        // length 1 for the terminator alone.
        const char* expected;
    } cases[] = {{8, "MOTOR"}, {4, "MOT"}, {1, ""}, {0, "untouched"}, {-5, "untouched"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.length);
        // The seven letters and their terminator fill the eight-byte buffer exactly; the full
        // marker word would not fit, hence the translation in the comparison below.
        std::strcpy(buffer, "untouch");
        EXPECT_EQ(qvCfgTag_get_attrval(tag, QVCFGTAG_ATTR_NAME, buffer, c.length), 0);
        EXPECT_EQ(std::string(buffer), std::strcmp(c.expected, "untouched") == 0 ? "untouch" : c.expected);
    }
    qvCfgTag_destroy(&tag);
}

// Setting and clearing leave no byte of an earlier value behind: the records travel whole.
TEST(TagRecords, FieldsAreZeroFilledOnSetAndClear) {
    QVCFG_TAG* tag = nullptr;
    ASSERT_EQ(qvCfgTag_create(&tag), 0);
    const QVCFG_TAG zero{};
    // A new record starts out zeroed, so the later comparison with a record holding nothing but
    // the description is fair.
    EXPECT_EQ(std::memcmp(tag, &zero, sizeof zero), 0);
    ASSERT_EQ(qvCfgTag_set_attrval(tag, QVCFGTAG_ATTR_DESCR, "a long description of the tag"), 0);
    // The shorter value goes over the longer one on purpose. A plain string copy would leave the
    // tail of the long text after the terminator, where reading the attribute would not show it
    // but the byte comparison does.
    ASSERT_EQ(qvCfgTag_set_attrval(tag, QVCFGTAG_ATTR_DESCR, "short"), 0);
    QVCFG_TAG expected{};
    std::strcpy(expected.descr, "short");
    EXPECT_EQ(std::memcmp(tag, &expected, sizeof expected), 0);
    ASSERT_EQ(qvCfgTag_clear_attrvals(tag), 0);
    EXPECT_EQ(std::memcmp(tag, &zero, sizeof zero), 0);
    qvCfgTag_destroy(&tag);

    QVCFG_XREF* xref = nullptr;
    ASSERT_EQ(qvCfgXREF_create(&xref), 0);
    // Dirties the whole record first; otherwise a clear that did nothing could pass on a freshly
    // created record.
    std::memset(xref, 'x', sizeof *xref);
    ASSERT_EQ(qvCfgXREF_clear_attrvals(xref), 0);
    const QVCFG_XREF xzero{};
    EXPECT_EQ(std::memcmp(xref, &xzero, sizeof xzero), 0);
    qvCfgXREF_destroy(&xref);
    EXPECT_EQ(xref, nullptr);
}

TEST(TagRecords, CrossReferenceAttributesLieInTheirOrder) {
    QVCFG_XREF* xref = nullptr;
    ASSERT_EQ(qvCfgXREF_create(&xref), 0);
    const size_t offsets[] = {0, 33, 50, 59, 68, 85, 102, 119, 136};
    for (int32_t i = 0; i < 9; ++i) {
        const char* field = nullptr;
        // Relies on the nine cross-reference constants being consecutive, in the order of the
        // fields. Inserting a constant or a field in between breaks this loop.
        ASSERT_EQ(qvCfgXREF_get_attrvalp(xref, QVCFGXREF_ATTR_NAME + i, &field), 0);
        EXPECT_EQ(field, reinterpret_cast<const char*>(xref) + offsets[i]) << i;
    }
    // Written straight into the field, so the read below tests the getter without depending on a
    // setter.
    std::strcpy(xref->ctname, "ALMDEF");
    char buffer[17];
    ASSERT_EQ(qvCfgXREF_get_attrval(xref, QVCFGXREF_ATTR_CTNAME, buffer, sizeof buffer), 0);
    EXPECT_EQ(std::string(buffer), "ALMDEF");
    qvCfgXREF_destroy(&xref);
}

TEST(TagRecords, RefusalsFollowTheirCodes) {
    QVCFG_TAG* tag = nullptr;
    QVCFG_XREF* xref = nullptr;
    ASSERT_EQ(qvCfgTag_create(&tag), 0);
    ASSERT_EQ(qvCfgXREF_create(&xref), 0);
    // Roomier than the 33-byte name field, so no refusal below can be put down to a short buffer.
    char buffer[40];
    const char* text = nullptr;
    // The calls run while this array is being initialised, in the order written; the loop
    // afterwards only compares results. The two getters differ on an unknown constant: the copying
    // one answers QVCFG_E_INVARG, the address one QVCFG_E_NOTFOUND, as does the tag setter.
    const struct {
        const char* what;
        int32_t got;
        int32_t expected;
    } cases[] = {
        {"tag: task has no constant (copy)", qvCfgTag_get_attrval(tag, 0x500, buffer, 40), QVCFG_E_INVARG},
        {"tag: task has no constant (address)", qvCfgTag_get_attrvalp(tag, 0x500, &text), QVCFG_E_NOTFOUND},
        {"tag: unknown constant set", qvCfgTag_set_attrval(tag, 0x10B, "x"), QVCFG_E_NOTFOUND},
        {"tag: null record", qvCfgTag_get_attrval(nullptr, QVCFGTAG_ATTR_NAME, buffer, 40), QVCFG_E_INVARG},
        {"tag: null buffer", qvCfgTag_get_attrval(tag, QVCFGTAG_ATTR_NAME, nullptr, 40), QVCFG_E_INVARG},
        {"tag: null address", qvCfgTag_get_attrvalp(tag, QVCFGTAG_ATTR_NAME, nullptr), QVCFG_E_INVARG},
        {"tag: null text", qvCfgTag_set_attrval(tag, QVCFGTAG_ATTR_NAME, nullptr), QVCFG_E_INVARG},
        {"tag: clear null", qvCfgTag_clear_attrvals(nullptr), QVCFG_E_INVARG},
        {"tag: create null", qvCfgTag_create(nullptr), QVCFG_E_INVARG},
        {"tag: destroy null", qvCfgTag_destroy(nullptr), QVCFG_E_INVARG},
        {"xref: past the last (copy)", qvCfgXREF_get_attrval(xref, 0x40A, buffer, 40), QVCFG_E_INVARG},
        {"xref: past the last (address)", qvCfgXREF_get_attrvalp(xref, 0x40A, &text), QVCFG_E_NOTFOUND},
        {"xref: a tag constant", qvCfgXREF_get_attrvalp(xref, QVCFGTAG_ATTR_NAME, &text), QVCFG_E_NOTFOUND},
        {"xref: null record", qvCfgXREF_get_attrvalp(nullptr, QVCFGXREF_ATTR_NAME, &text), QVCFG_E_INVARG},
        {"xref: clear null", qvCfgXREF_clear_attrvals(nullptr), QVCFG_E_INVARG},
        {"xref: create null", qvCfgXREF_create(nullptr), QVCFG_E_INVARG},
        {"xref: destroy null", qvCfgXREF_destroy(nullptr), QVCFG_E_INVARG},
    };
    for (const auto& c : cases) EXPECT_EQ(c.got, c.expected) << c.what;
    qvCfgTag_destroy(&tag);
    qvCfgXREF_destroy(&xref);
}

}  // namespace
