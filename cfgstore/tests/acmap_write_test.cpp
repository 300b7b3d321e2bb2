/*
 * Checks what acmap_write puts on disk and whether it can be read back: the table map ac/ac2ct.map
 * and the title translations in msg/en/ac2ctmap.act. Entries come either from a map file or from
 * definitions that the tests build and link. Translations are held apart from the map, so tests
 * that reread them call xlt_free and xlt_init first and then xlt_read, which compares the pairs in
 * the file with the entries of the map. The last test covers the title lists, which add entries
 * for the files they name.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "failing_writes.h"
#include "message_capture.h"
#include "model/acdef.h"
#include "model/acmap.h"
#include "model/title_xlt.h"
#include "temp_dir.h"

namespace {

// An installation in a temporary directory with one installed language; the map is read
// from it and written back into it.
class MapWriting : public MessageCapture {
protected:
    void SetUp() override {
        MessageCapture::SetUp();
        // The directories have to exist before anything is written; en is the one language the
        // translation tests look at.
        dir_.mkdir("ac");
        dir_.mkdir("msg/en");
        dir_.mkdir("DLL/en");
        unsetenv("QVPATH");
        setenv("QORV", dir_.path().c_str(), 1);
        msg_set_base_dir(dir_.path().c_str());
        map_ = acmap_new(dir_.path().c_str());
    }
    void TearDown() override {
        acmap_free(map_);
        // The message directory is set for the whole process, so it is pointed back at the samples
        // before the temporary directory disappears.
        msg_set_base_dir(QV_SAMPLES_DIR "/install");
        MessageCapture::TearDown();
    }
    // Takes a message key, not a text: the key is turned into its message first, and that is
    // searched for in the captured texts.
    int count(const std::string& key) {
        int found = 0;
        for (const std::string& text : texts()) found += text.find(msg_text(key.c_str())) != std::string::npos;
        return found;
    }
    // A definition of its own with titles, an optional translation domain and tables.
    QVCFG_ACDEF* define(const char* file, const char* title, const char* gtitle,
                        const char* domain, std::vector<const char*> tables) {
        // Strings are copied with strdup so that the definition does not point at literals. After
        // linking, the tests in this file leave the definition to the map and do not free it.
        QVCFG_ACDEF* def = acdef_new(file);
        def->task = strdup("TASK");
        def->raw_title = strdup(title);
        def->raw_gtitle = strdup(gtitle);
        if (domain) def->xlates = strdup(domain);
        for (const char* table : tables) cdb_new(def)->name = strdup(table);
        EXPECT_NE(acmap_link(map_, def, 1), nullptr);
        return def;
    }

    TempDir dir_;
    QVCFG_ACMAP* map_ = nullptr;
};

// Holds copies of the texts, so two maps can be compared by content where comparing the entries
// would compare pointers.
struct EntryTexts {
    std::string file, task, title, gtitle, guid;
    std::vector<std::string> tables;
    bool operator==(const EntryTexts&) const = default;
};

// A std::string must not be built from null, and the marker keeps a missing text distinct from an
// empty one.
std::string text_of(const char* text) { return text ? text : "<none>"; }

std::vector<EntryTexts> entries_of(const QVCFG_ACMAP* map) {
    std::vector<EntryTexts> entries;
    for (const QVCFG_AC* ac = map->first; ac; ac = ac->next) {
        EntryTexts entry{text_of(ac->file_name), text_of(ac->task), text_of(ac->raw_title),
                         text_of(ac->raw_gtitle), text_of(ac->guid), {}};
        for (int32_t i = 0; i < ac->table_name_count; ++i) entry.tables.push_back(ac->table_names[i]);
        entries.push_back(entry);
    }
    return entries;
}

// Mixes layouts on purpose: the first block runs its items together with plain line feeds, the
// second has one item per line with CRLF. In the file the title reads Say \"hi\" in C:\\dir, with
// its escapes.
const char* const kMapIn =
    "AC \"a.ac\" BEGIN TASK \"A\" TITLE \"Say \\\"hi\\\" in C:\\\\dir\" GTITLE \"G\"\n"
    "GUID \"1-2\" CT \"T1\" CT \"T2\" END\n"
    "AC \"b.ac\"\r\nBEGIN\r\n\tTASK \"B\"\r\n\tTITLE \"B title\"\r\n\tCT \"T3\"\r\nEND\r\n";

// The written form is uniform: one item per line behind a tab, CRLF, and a blank line after each
// block. b.ac has neither GTITLE nor GUID, so those lines are left out.
const char* const kMapOut =
    "AC \"a.ac\"\r\nBEGIN\r\n"
    "\tTASK \"A\"\r\n\tTITLE \"Say \\\"hi\\\" in C:\\\\dir\"\r\n\tGTITLE \"G\"\r\n"
    "\tGUID \"1-2\"\r\n\tCT \"T1\"\r\n\tCT \"T2\"\r\nEND\r\n\r\n"
    "AC \"b.ac\"\r\nBEGIN\r\n\tTASK \"B\"\r\n\tTITLE \"B title\"\r\n\tCT \"T3\"\r\nEND\r\n\r\n";

}  // namespace

TEST_F(MapWriting, MapWithoutDefinitionsIsWrittenInItsLayoutAndReadsBackTheSame) {
    dir_.write("ac/ac2ct.map", kMapIn);
    ASSERT_EQ(acmap_read(map_), 0);
    ASSERT_EQ(acmap_write(map_, dir_.path().c_str()), 0) << testing::PrintToString(texts());
    EXPECT_EQ(dir_.read("ac/ac2ct.map"), kMapOut);

    QVCFG_ACMAP* again = acmap_new(dir_.path().c_str());
    ASSERT_EQ(acmap_read(again), 0);
    EXPECT_EQ(entries_of(again), entries_of(map_));
    // In memory the escapes are gone; they are put back on writing, as kMapOut shows.
    EXPECT_EQ(again->first->raw_title, std::string("Say \"hi\" in C:\\dir"));
    acmap_free(again);
}

TEST_F(MapWriting, FailingWriteLeavesTheOldMapAsItWas) {
    dir_.write("ac/ac2ct.map", kMapIn);
    ASSERT_EQ(acmap_read(map_), 0);
    // Writes fail only around acmap_write and work again before the messages are counted. Both
    // conditions are folded into the returned value, which the test checks outside the callback.
    const bool refused = in_child_with_failing_writes([&](const WritesSwitch& writes) {
        writes(false);
        const int32_t result = acmap_write(map_, dir_.path().c_str());
        writes(true);
        return result == -1 && count("acm_write") == 1;
    });
    EXPECT_TRUE(refused);
    // Compared with kMapIn and not kMapOut: the file keeps its old bytes, loose layout included.
    EXPECT_EQ(dir_.read("ac/ac2ct.map"), kMapIn);
}

TEST_F(MapWriting, TranslationsTakeTheDomainTextsOrTheOldTitleKeys) {
    // a.ac names the domain tasks, so its keys take their texts from this file. b.ac has no
    // domain, so its titles are written under the fixed keys OLD_TITLE and OLD_GTITLE.
    dir_.write("msg/en/tasks.txt", "ATITLE | \"Alarms\"\nAGROUP | \"Alarm group\"\n");
    define("a.ac", "ATITLE", "AGROUP", "tasks", {"ALMDEF"});
    define("b.ac", "Logging", "Data", nullptr, {"LOGDEF", "LOGGRP"});
    ASSERT_EQ(acmap_write(map_, dir_.path().c_str()), 0) << testing::PrintToString(texts());
    EXPECT_EQ(dir_.read("ac/ac2ct.map"),
              "AC \"a.ac\"\r\nBEGIN\r\n\tTASK \"TASK\"\r\n\tTITLE \"ATITLE\"\r\n\tGTITLE \"AGROUP\"\r\n"
              "\tCT \"ALMDEF\"\r\nEND\r\n\r\n"
              "AC \"b.ac\"\r\nBEGIN\r\n\tTASK \"TASK\"\r\n\tTITLE \"Logging\"\r\n\tGTITLE \"Data\"\r\n"
              "\tCT \"LOGDEF\"\r\n\tCT \"LOGGRP\"\r\nEND\r\n\r\n");
    // Keys are padded to 17 characters: ATITLE gets 11 spaces, OLD_GTITLE gets 7.
    EXPECT_EQ(dir_.read("msg/en/ac2ctmap.act"),
              "ATITLE           Alarms\r\n"
              "AGROUP           Alarm group\r\n"
              "OLD_TITLE        Logging\r\n"
              "OLD_GTITLE       Data\r\n");

    // A file that covers the first AC only is extended by the pairs of the later ones.
    dir_.write("msg/en/ac2ctmap.act", "ATITLE  Alarmes\nAGROUP  Groupe\n");
    // Drops the pairs held in memory, so that the shortened file is what counts from here on.
    xlt_free();
    ASSERT_EQ(xlt_init(dir_.path().c_str()), 0);
    // Two entries need four pairs and the file has two. The two that were read are kept despite
    // the -1: Alarmes and Groupe survive below, and xlt_extend adds only the pairs for b.ac.
    ASSERT_EQ(xlt_read(map_), -1);  // out of step until extended
    ASSERT_EQ(xlt_extend(map_), 0);
    ASSERT_EQ(xlt_write(), 0);
    EXPECT_EQ(dir_.read("msg/en/ac2ctmap.act"),
              "ATITLE           Alarmes\r\nAGROUP           Groupe\r\n"
              "OLD_TITLE        Logging\r\nOLD_GTITLE       Data\r\n");
}

TEST_F(MapWriting, TranslationFilesReadBackAndReportAMismatch) {
    define("a.ac", "ATITLE", "AGROUP", nullptr, {"ALMDEF"});
    ASSERT_EQ(acmap_write(map_, dir_.path().c_str()), 0);
    xlt_free();
    ASSERT_EQ(xlt_init(dir_.path().c_str()), 0);
    EXPECT_EQ(xlt_read(map_), 0);
    EXPECT_EQ(count("acm_xltsync"), 0);

    // In turn: a wrong first key, one pair too many, and one pair too few.
    const struct {
        const char* contents;
    } mismatches[] = {{"OTHER  Alarms\r\nOLD_GTITLE AGROUP\r\n"},
                      {"OLD_TITLE  ATITLE\r\nOLD_GTITLE AGROUP\r\nOLD_TITLE Extra\r\n"},
                      {"OLD_TITLE  ATITLE\r\n"}};
    for (const auto& mismatch : mismatches) {
        // Cleared in each round, so that the count of 1 belongs to this file alone.
        shown().clear();
        dir_.write("msg/en/ac2ctmap.act", mismatch.contents);
        EXPECT_EQ(xlt_read(map_), -1) << mismatch.contents;
        EXPECT_EQ(count("acm_xltsync"), 1) << mismatch.contents;
    }
    // A file that cannot be read is reported as such, not as out of step.
    std::filesystem::remove(dir_ / "msg/en/ac2ctmap.act");
    shown().clear();
    EXPECT_EQ(xlt_read(map_), -1);
    EXPECT_EQ(count("acm_noxlt"), 1);
    EXPECT_EQ(count("acm_xltsync"), 0);
    // Comments, blank lines and keys in other letter case still match.
    dir_.write("msg/en/ac2ctmap.act", "* pairs\n\n  atitle  Alarms\n; x\nOLD_GTITLE AGROUP\n");
    EXPECT_EQ(xlt_read(map_), 0);
}

TEST_F(MapWriting, TitleListsLinkTheNamedFilesAndReportAMissingList) {
    dir_.write("ac/ac2ct.map", kMapIn);
    ASSERT_EQ(acmap_read(map_), 0);
    // The first word of a line is the file name and the rest is ignored; comments, blank lines and
    // leading spaces are accepted. a.ac and b.ac are in the map already and gain no second entry.
    dir_.write("ac/ttitles", "c.ac first list\r\n* comment\r\n\r\n a.ac\r\nb.ac\r\n");
    // The line of 600 characters is cut to 511, and the remaining 89 do not turn into an entry of
    // their own.
    dir_.write("ac/titles", "d.ac\n" + std::string(600, 'x') + "\ne.ac\n");
    dir_.write("ac/thidden", "c.ac\n");
    // One missing list makes the result -1, but the lists that exist are still worked through.
    EXPECT_EQ(acmap_read_title_lists(map_, dir_.path().c_str()), -1);  // textern is missing
    EXPECT_EQ(count("acm_nottl"), 1);
    std::vector<std::string> files;
    for (const QVCFG_AC* ac = map_->first; ac; ac = ac->next) {
        files.push_back(ac->file_name);
        // The first two entries come from the map file; from the third on they were added by the
        // lists and must have a definition.
        if (files.size() > 2) {
            EXPECT_NE(ac->definition, nullptr);
        }
    }
    const std::string kept(511, 'x');
    EXPECT_EQ(files, (std::vector<std::string>{"a.ac", "b.ac", "c.ac", "d.ac", kept, "e.ac"}));
    // An empty list is enough: it counts as present, and reading all the lists a second time
    // succeeds.
    dir_.write("ac/textern", "");
    shown().clear();
    EXPECT_EQ(acmap_read_title_lists(map_, dir_.path().c_str()), 0);
    EXPECT_EQ(count("acm_nottl"), 0);
}
