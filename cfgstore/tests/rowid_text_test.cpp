/*
 * Checks the text form of 16-byte row identifiers and the making of new ones. Fixed bytes pin down
 * the byte order and the refusal of an all-zero identifier. Generated identifiers are checked for
 * form and for being different, within one process and across a fork.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <string>

#include "table/rowid_text.h"

TEST(RowIdText, BytesBecomeBracedUpperCaseTextWithLittleEndianGroups) {
    // The first three groups are read as little-endian numbers, so 78 56 34 12 becomes 12345678
    // and cd ab becomes ABCD. The last eight bytes keep their order.
    const uint8_t bytes[16] = {0x78, 0x56, 0x34, 0x12, 0xcd, 0xab, 0x01, 0xef,
                               0x89, 0xab, 0xcd, 0xef, 0x01, 0x23, 0x45, 0x67};
    char text[ROWID_TEXT_SIZE];
    ASSERT_EQ(rowid_text_of_bytes(bytes, text), 0);
    EXPECT_STREQ(text, "{12345678-ABCD-EF01-89AB-CDEF01234567}");
}

TEST(RowIdText, AllZeroIdentifierIsRefused) {
    const uint8_t zero[16] = {};
    char text[ROWID_TEXT_SIZE] = "untouched";
    EXPECT_EQ(rowid_text_of_bytes(zero, text), -1);
    EXPECT_STREQ(text, "untouched");
}

TEST(RowIdText, NewIdentifiersHaveTheFormAndDiffer) {
    char first[ROWID_TEXT_SIZE];
    ASSERT_EQ(rowid_new_text(first), first);
    // With a buffer the function returns that buffer; with null it returns memory that the caller
    // releases with free.
    char* second = rowid_new_text(nullptr);  // allocated for the caller
    ASSERT_NE(second, nullptr);
    for (const char* text : {static_cast<const char*>(first), static_cast<const char*>(second)}) {
        const std::string id = text;
        ASSERT_EQ(id.size(), 38u) << id;
        EXPECT_EQ(id.front(), '{');
        EXPECT_EQ(id.back(), '}');
        // The 38 characters are two braces, 32 digits and four dashes. The first group fills
        // positions 1 to 8, so the first dash is at 9.
        for (size_t i = 1; i < 37; ++i) {
            if (i == 9 || i == 14 || i == 19 || i == 24) EXPECT_EQ(id[i], '-') << id;
            else EXPECT_TRUE(std::isxdigit(static_cast<unsigned char>(id[i])) &&
                             !std::islower(static_cast<unsigned char>(id[i])))
                << id;
        }
    }
    EXPECT_STRNE(first, second);
    std::free(second);
}

TEST(RowIdText, AForkedProcessMakesIdentifiersOfItsOwn) {
    char before[ROWID_TEXT_SIZE];
    ASSERT_EQ(rowid_new_text(before), before);  // the process has random bytes in hand
    int pipe_ends[2];
    ASSERT_EQ(pipe(pipe_ends), 0);
    // The child starts with a copy of the parent's memory, including random bytes not yet used, so
    // both would make the same identifier if the fork went unnoticed.
    const pid_t child = fork();
    if (child == 0) {
        char made[ROWID_TEXT_SIZE] = "";
        rowid_new_text(made);
        const ssize_t written = write(pipe_ends[1], made, sizeof made);
        // _exit ends the child here, without running the parent's exit handlers or the remaining
        // tests a second time.
        _exit(written == ssize_t(sizeof made) ? 0 : 1);
    }
    // Once the parent's write end is closed, a child that dies before writing gives the read an
    // end of file instead of blocking it for ever.
    close(pipe_ends[1]);
    char in_child[ROWID_TEXT_SIZE] = "";
    ASSERT_EQ(read(pipe_ends[0], in_child, sizeof in_child), ssize_t(sizeof in_child));
    close(pipe_ends[0]);
    int status = -1;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    char in_parent[ROWID_TEXT_SIZE];
    ASSERT_EQ(rowid_new_text(in_parent), in_parent);
    EXPECT_STRNE(in_child, in_parent);
}
