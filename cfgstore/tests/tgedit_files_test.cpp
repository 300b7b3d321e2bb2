#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "message_capture.h"
#include "tags/tgedit_files.h"
#include "tags/tgedit_input.h"
#include "tags/tgedit_messages.h"
#include "temp_dir.h"

namespace {

class TgeditFiles : public MessageCapture {
protected:
    std::string path_of(const char* name, int32_t kind) {
        std::string path;
        EXPECT_EQ(tgedit_file_path(dir_.path().c_str(), name, kind, path), 0);
        return path;
    }
    std::string contents(const char* name) {
        std::ifstream in(dir_ / name, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    // An input file of three references to MOTOR, written as the library writes it.
    void write_input(const char* name) {
        QVCFG_TAG old_tag{};
        QVCFG_TAG new_tag{};
        std::strcpy(old_tag.name, "MOTOR");
        std::strcpy(new_tag.name, "PUMP");
        TGEF_HEADER* header = tgef_new(&new_tag, &old_tag);
        ASSERT_NE(header, nullptr);
        header->change_mask = 0x001;
        ASSERT_EQ(tgef_create(header, path_of(name, TGEF_KIND_INPUT)), 0);
        for (int32_t i = 1; i <= 3; ++i) {
            TGEF_ITEM item;
            std::strcpy(item.xref.name, "MOTOR");
            std::snprintf(item.xref.recid, sizeof item.xref.recid, "%d", i);
            item.table_id = 2;
            item.resource_id = 100 + i;
            item.member = static_cast<int16_t>(i == 3);
            ASSERT_EQ(tgef_write_item(header, item), 0);
        }
        tgef_free(header);
    }
    void overwrite(const char* name, size_t offset, const std::string& bytes) {
        std::fstream file(dir_ / name, std::ios::binary | std::ios::in | std::ios::out);
        file.seekp(static_cast<std::streamoff>(offset));
        file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }

    TempDir dir_;
};

TEST_F(TgeditFiles, AnInputFileHoldsItsHeaderAndOneItemPerReference) {
    write_input("lgtgedit");
    const std::string bytes = contents("lgtgedit.tei");
    ASSERT_EQ(bytes.size(), 556u + 3 * 164u);
    EXPECT_EQ(bytes.substr(0, 8), std::string("TAGedit\0", 8));
    const auto u16 = [&](size_t at) { return (unsigned char)bytes[at] | ((unsigned char)bytes[at + 1] << 8); };
    EXPECT_EQ(u16(8), 1);
    EXPECT_EQ(u16(10), 556);
    EXPECT_EQ(u16(12), 164);
    EXPECT_EQ(u16(14), 3);
    EXPECT_EQ(u16(16), 1);
    EXPECT_EQ(bytes.substr(18, 6), std::string("MOTOR\0", 6));
    EXPECT_EQ(bytes.substr(287, 5), std::string("PUMP\0", 5));
    const size_t third = 556 + 2 * 164;
    EXPECT_EQ(bytes.substr(third + 102, 2), std::string("3\0", 2));  // XREFRECID
    EXPECT_EQ(u16(third + 154), 2);
    EXPECT_EQ(u16(third + 158), 103);
    EXPECT_EQ(u16(third + 162), 1);

    TGEF_HEADER* reader = tgef_open(path_of("lgtgedit", TGEF_KIND_INPUT));
    ASSERT_NE(reader, nullptr);
    EXPECT_STREQ(reader->old_tag.name, "MOTOR");
    EXPECT_STREQ(reader->new_tag.name, "PUMP");
    TGEF_ITEM item;
    for (int32_t i = 1; i <= 3; ++i) {
        ASSERT_EQ(tgef_read_item(reader, item), 0);
        EXPECT_EQ(item.resource_id, 100 + i);
    }
    EXPECT_EQ(tgef_read_item(reader, item), -2);
    reader->offset = 556 + 164;
    ASSERT_EQ(tgef_read_item(reader, item), 0);
    EXPECT_STREQ(item.xref.recid, "2");
    tgef_free(reader);
    EXPECT_TRUE(shown().empty());
}

TEST_F(TgeditFiles, AnInputFileThatIsNotOneIsRefusedWithItsPath) {
    struct Case {
        const char* what;
        size_t offset;
        std::string bytes;
        const char* message;
    };
    const Case cases[] = {
        {"bad magic", 0, "TAGEDIT", "is not a tag-edit input file of this version"},
        {"other version", 8, std::string("\x02\0", 2), "is not a tag-edit input file of this version"},
        {"other header size", 10, std::string("\x2D\x02", 2), "is not a tag-edit input file of this version"},
        {"other item size", 12, std::string("\xA5\0", 2), "is not a tag-edit input file of this version"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        shown().clear();
        write_input("check");
        overwrite("check.tei", c.offset, c.bytes);
        EXPECT_EQ(tgef_open(path_of("check", TGEF_KIND_INPUT)), nullptr);
        ASSERT_EQ(shown().size(), 1u);
        EXPECT_EQ(shown()[0].caption, "Error");
        EXPECT_EQ(shown()[0].message, "The file " + path_of("check", TGEF_KIND_INPUT) + " " + c.message);
    }
    shown().clear();
    std::filesystem::resize_file(dir_ / "check.tei", 555);
    EXPECT_EQ(tgef_open(path_of("check", TGEF_KIND_INPUT)), nullptr);
    EXPECT_EQ(shown().back().message,
              "The file " + path_of("check", TGEF_KIND_INPUT) + " is too short for a tag-edit input file");
    EXPECT_EQ(tgef_open(path_of("absent", TGEF_KIND_INPUT)), nullptr);
    EXPECT_EQ(shown().back().message, "Cannot open the file " + path_of("absent", TGEF_KIND_INPUT));

    // An item cut short is a read error, not the end.
    write_input("short");
    std::filesystem::resize_file(dir_ / "short.tei", 556 + 100);
    TGEF_HEADER* reader = tgef_open(path_of("short", TGEF_KIND_INPUT));
    ASSERT_NE(reader, nullptr);
    TGEF_ITEM item;
    EXPECT_EQ(tgef_read_item(reader, item), -1);
    EXPECT_EQ(shown().back().message, "Cannot read the tag-edit input file");
    tgef_free(reader);
}

TEST_F(TgeditFiles, AnInputFileThatCannotBeCreatedIsReported) {
    TGEF_HEADER* header = tgef_new(nullptr, nullptr);
    ASSERT_NE(header, nullptr);
    EXPECT_EQ(header->flags, 0);
    const std::string path = (dir_ / "missing_dir") + "/x.tei";
    EXPECT_EQ(tgef_create(header, path), -1);
    EXPECT_EQ(shown().back().message, "Cannot create the file " + path);
    ASSERT_EQ(tgef_create(header, path_of("x", TGEF_KIND_INPUT)), 0);
    EXPECT_EQ(tgef_create(header, path_of("y", TGEF_KIND_INPUT)), -1);  // one file at a time
    EXPECT_EQ(tgef_close(header), 0);
    TGEF_ITEM item;
    EXPECT_EQ(tgef_write_item(header, item), -1);
    tgef_free(header);
}

TEST_F(TgeditFiles, MessageLinesEndInCrLfWithNewlinesTurnedIntoSpaces) {
    std::FILE* file = tgedit_msg_open(path_of(TGEDIT_MESSAGES_NAME, TGEF_KIND_MESSAGES));
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(tgedit_msg_write(file, "LGTGEDIT", "first line\nsecond line"), 0);
    EXPECT_EQ(tgedit_msg_write(file, "ORIGIN", "two"), 0);
    std::fclose(file);
    EXPECT_EQ(contents("xxtgedit.teo"), "LGTGEDIT\xFE" "first line second line\r\nORIGIN\xFE" "two\r\n");
    EXPECT_EQ(tgedit_msg_open((dir_ / "missing_dir") + "/x.teo"), nullptr);
    EXPECT_EQ(shown().back().message, "Cannot create the file " + (dir_ / "missing_dir") + "/x.teo");
}

TEST_F(TgeditFiles, EachMessageIsShownInItsOwnBoxUntilCancel) {
    const std::string long_origin(60, 'O');
    dir_.write("xxtgedit.teo", long_origin + "\xFE" "first\r\nno separator here\nTASK2\xFE" "second\n");
    EXPECT_EQ(tgedit_msg_show(dir_.path().c_str(), TGEDIT_MESSAGES_NAME), 2);
    ASSERT_EQ(shown().size(), 2u);
    EXPECT_EQ(shown()[0].caption, long_origin.substr(0, 49) + " -- Message 1 of 2");
    EXPECT_EQ(shown()[0].message, "first");
    EXPECT_EQ(shown()[0].style, QVCFG_MBOX_OKCANCEL);
    EXPECT_EQ(shown()[1].caption, "TASK2 -- Message 2 of 2");
    EXPECT_EQ(shown()[1].message, "second");

    shown().clear();
    answer() = 1;  // Cancel
    EXPECT_EQ(tgedit_msg_show(dir_.path().c_str(), TGEDIT_MESSAGES_NAME), 2);
    EXPECT_EQ(shown().size(), 1u);
}

TEST_F(TgeditFiles, OnlyTheFirstCharactersOfALongLineAreShown) {
    const std::string text(300 - 4, 'x');
    dir_.write("xxtgedit.teo", "ORG\xFE" + text + "\r\nORG\xFE" "next\r\n");
    EXPECT_EQ(tgedit_msg_show(dir_.path().c_str(), TGEDIT_MESSAGES_NAME), 2);
    ASSERT_EQ(shown().size(), 2u);
    EXPECT_EQ(shown()[0].message, text.substr(0, 255 - 4));
    EXPECT_EQ(shown()[1].message, "next");
}

TEST_F(TgeditFiles, MissingFilesAndNamesTooLong) {
    EXPECT_EQ(tgedit_msg_show(dir_.path().c_str(), TGEDIT_MESSAGES_NAME), 0);
    EXPECT_EQ(tgedit_file_remove(dir_.path().c_str(), "lgtgedit", TGEF_KIND_WORK), 0);
    dir_.write("lgtgedit.tew", "work");
    EXPECT_EQ(tgedit_file_remove(dir_.path().c_str(), "LGTGEDIT", TGEF_KIND_WORK), 0);
    EXPECT_FALSE(std::filesystem::exists(dir_ / "lgtgedit.tew"));
    EXPECT_TRUE(shown().empty());

    const char* sixteen = "sixteen_letters_";
    std::string path;
    EXPECT_EQ(tgedit_file_path(dir_.path().c_str(), sixteen, TGEF_KIND_INPUT, path), -1);
    EXPECT_EQ(tgedit_file_remove(dir_.path().c_str(), sixteen, TGEF_KIND_INPUT), -1);
    EXPECT_EQ(tgedit_msg_show(dir_.path().c_str(), sixteen), -1);
    EXPECT_EQ(shown().back().message, "Out of memory");

    // A file that exists and cannot be removed: a directory of the file's name.
    shown().clear();
    std::filesystem::create_directories(dir_ / "stuck.tei/inside");
    EXPECT_EQ(tgedit_file_remove(dir_.path().c_str(), "stuck", TGEF_KIND_INPUT), -1);
    ASSERT_EQ(shown().size(), 1u);
    EXPECT_EQ(shown()[0].caption, "Tag-edit file error");
    EXPECT_EQ(shown()[0].message, path_of("stuck", TGEF_KIND_INPUT));
}

}  // namespace
