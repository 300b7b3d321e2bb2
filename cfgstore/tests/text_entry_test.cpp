// Text-file entries: the files that an AC's text entries name in the application directory,
// with the domain filled in, listed one by one for a wildcard pattern.
#include <string>
#include <vector>

#include "api_fixture.h"

namespace {

// Entries without a domain: a plain file, and a wildcard whose domain is needed all the same.
const char* const kTextsAc = R"(task "TEXTS", "Texts"
ct "PLAIN", "notes.txt", "Notes"
	edit text
end
ct "WILD", "rxl/*.prg", "Procedures"
	edit text
end
)";

class TextEntry : public ApiTest {
protected:
    void SetUp() override {
        ApiTest::SetUp();
        add_ac("texts.ac", kTextsAc, {"PLAIN", "WILD"});
        ASSERT_EQ(open(), QVCFG_E_GOOD);
        procs_ = entry("mathlogic.ac", 0);
        make_ = entry("mathlogic.ac", 1);
        plain_ = entry("texts.ac", 0);
        wild_ = entry("texts.ac", 1);
    }
    QVCFG_TEXT* entry(const char* file, int32_t index) {
        QVCFG_TEXT* text = nullptr;
        EXPECT_EQ(qvCfgAC_nth_text(ac(file), index, &text), QVCFG_E_GOOD) << file;
        return text;
    }
    // The path of the entry's file (its current match), or the failure code as text.
    static std::string path_of(QVCFG_TEXT* text) {
        const char* path = nullptr;
        const int32_t status = qvCfgText_get_filepath(text, &path);
        return status == QVCFG_E_GOOD ? std::string(path) : "status " + std::to_string(status);
    }

    QVCFG_TEXT* procs_ = nullptr;
    QVCFG_TEXT* make_ = nullptr;
    QVCFG_TEXT* plain_ = nullptr;
    QVCFG_TEXT* wild_ = nullptr;
};

TEST_F(TextEntry, AWildcardEntryListsTheMatchingFilesOfItsDomain) {
    EXPECT_STREQ(qvCfgText_get_name(procs_), "PROCS");
    EXPECT_STREQ(qvCfgText_get_title(procs_), "Procedures");
    EXPECT_STREQ(qvCfgText_get_filespec(procs_), "%s/rxl/*.prg");
    ASSERT_EQ(qvCfgText_set_domain(procs_, "SHARED"), QVCFG_E_GOOD);
    EXPECT_EQ(qvCfgText_select_first(procs_), QVCFG_E_NOSELBGN);
    ASSERT_EQ(qvCfgText_select_begin(procs_), QVCFG_E_GOOD);
    EXPECT_EQ(qvCfgText_select_begin(procs_), QVCFG_E_SELBEGUN);
    EXPECT_EQ(path_of(procs_), "status -20");
    EXPECT_EQ(qvCfgText_select_next(procs_), QVCFG_E_NOSEL1ST);
    std::vector<std::string> listed;
    for (int32_t status = qvCfgText_select_first(procs_); status == QVCFG_E_GOOD;
         status = qvCfgText_select_next(procs_)) {
        listed.push_back(path_of(procs_));
    }
    EXPECT_EQ(listed, (std::vector<std::string>{app() + "/SHARED/rxl/pump.prg",
                                                app() + "/SHARED/rxl/valve.prg"}));
    EXPECT_EQ(qvCfgText_select_next(procs_), QVCFG_E_ENDOFSEL);
    // A new first match starts the listing again.
    ASSERT_EQ(qvCfgText_select_first(procs_), QVCFG_E_GOOD);
    EXPECT_EQ(path_of(procs_), listed.front());
    ASSERT_EQ(qvCfgText_select_end(procs_), QVCFG_E_GOOD);
    EXPECT_EQ(qvCfgText_select_end(procs_), QVCFG_E_NOSELBGN);
    EXPECT_EQ(qvCfgText_select_next(procs_), QVCFG_E_NOSELBGN);
    EXPECT_EQ(path_of(procs_), "status -20");
}

// Names in the application directory match without regard to case: the path handed out names
// the directory as the disk has it, so that callers open it as it stands.
TEST_F(TextEntry, ADomainInAnotherCaseFindsTheDomainsDirectory) {
    ASSERT_EQ(qvCfgText_set_domain(procs_, "shared"), QVCFG_E_GOOD);
    ASSERT_EQ(qvCfgText_select_begin(procs_), QVCFG_E_GOOD);
    ASSERT_EQ(qvCfgText_select_first(procs_), QVCFG_E_GOOD);
    EXPECT_EQ(path_of(procs_), app() + "/SHARED/rxl/pump.prg");
    ASSERT_EQ(qvCfgText_set_domain(procs_, "USER"), QVCFG_E_GOOD);
    ASSERT_EQ(qvCfgText_select_end(procs_), QVCFG_E_GOOD);
    ASSERT_EQ(qvCfgText_select_begin(procs_), QVCFG_E_GOOD);
    EXPECT_EQ(qvCfgText_select_first(procs_), QVCFG_E_ENDOFSEL);  // USER has no procedures
}

TEST_F(TextEntry, AnEmptyDomainFailsEveryCallThatBuildsThePath) {
    EXPECT_EQ(path_of(make_), "status -30");
    // A wildcard entry needs its domain even when the pattern has no "%s" for it.
    for (QVCFG_TEXT* text : {procs_, wild_}) {
        SCOPED_TRACE(qvCfgText_get_name(text));
        EXPECT_EQ(qvCfgText_select_begin(text), -30);
        EXPECT_EQ(qvCfgText_select_first(text), QVCFG_E_NOSELBGN);
    }
}

TEST_F(TextEntry, ASingleFileEntryHasItsPathAtOnceAndNoScan) {
    ASSERT_EQ(qvCfgText_set_domain(make_, "SHARED"), QVCFG_E_GOOD);
    EXPECT_EQ(qvCfgText_select_begin(make_), QVCFG_E_TEXTONE);
    EXPECT_EQ(path_of(make_), app() + "/SHARED/rxl/rxl.mak");
    // Without "%s" or '*' the entry has no domain; its file need not exist yet.
    EXPECT_EQ(path_of(plain_), app() + "/notes.txt");
    const char* domain = "unchanged";
    EXPECT_EQ(qvCfgText_get_domain(plain_, &domain), QVCFG_E_NOTFOUND);
    EXPECT_STREQ(domain, "unchanged");
    EXPECT_EQ(qvCfgText_set_domain(plain_, "SHARED"), QVCFG_E_NOTFOUND);
}

TEST_F(TextEntry, TheDomainKeepsSixteenCharactersOfABareName) {
    const char* domain = nullptr;
    ASSERT_EQ(qvCfgText_set_domain(procs_, "ABCDEFGHIJKLMNOPQRST"), QVCFG_E_GOOD);
    ASSERT_EQ(qvCfgText_get_domain(procs_, &domain), QVCFG_E_GOOD);
    EXPECT_STREQ(domain, "ABCDEFGHIJKLMNOP");
    // The domain becomes a directory of the path: anything but a bare name is refused.
    for (const char* refused : {"a/b", "..", "a\\b", "C:", "{HOME}", "a b", "%s"}) {
        SCOPED_TRACE(refused);
        EXPECT_EQ(qvCfgText_set_domain(procs_, refused), QVCFG_E_INVARG);
        ASSERT_EQ(qvCfgText_get_domain(procs_, &domain), QVCFG_E_GOOD);
        EXPECT_STREQ(domain, "ABCDEFGHIJKLMNOP");
    }
    ASSERT_EQ(qvCfgText_set_domain(procs_, "x_y-1"), QVCFG_E_GOOD);
    EXPECT_STREQ(domain, "x_y-1");  // the same buffer, cleared past the new name
    // An empty domain clears it again.
    ASSERT_EQ(qvCfgText_set_domain(procs_, ""), QVCFG_E_GOOD);
    EXPECT_STREQ(domain, "");
    EXPECT_EQ(qvCfgText_select_begin(procs_), -30);
}

TEST_F(TextEntry, AnEntryOfAnAcWithoutSessionHasNoPath) {
    QVCFG_AC* unbound = acmap_find(sess_->ac_map, "mathlogic.ac");
    ASSERT_NE(unbound, nullptr);
    unbound->session = nullptr;  // as before any qvCfgSess_nth_ac
    ASSERT_EQ(qvCfgText_set_domain(make_, "SHARED"), QVCFG_E_GOOD);
    EXPECT_EQ(path_of(make_), "status -11");
    ASSERT_EQ(qvCfgText_set_domain(procs_, "SHARED"), QVCFG_E_GOOD);
    EXPECT_EQ(qvCfgText_select_begin(procs_), QVCFG_E_ACLOAD);
}

TEST_F(TextEntry, NullArgumentsAreRefused) {
    const char* out = nullptr;
    EXPECT_EQ(qvCfgText_get_name(nullptr), nullptr);
    EXPECT_EQ(qvCfgText_get_title(nullptr), nullptr);
    EXPECT_EQ(qvCfgText_get_filespec(nullptr), nullptr);
    EXPECT_EQ(qvCfgText_get_domain(nullptr, &out), QVCFG_E_INVARG);
    EXPECT_EQ(qvCfgText_get_domain(procs_, nullptr), QVCFG_E_INVARG);
    EXPECT_EQ(qvCfgText_set_domain(nullptr, "A"), QVCFG_E_INVARG);
    EXPECT_EQ(qvCfgText_set_domain(procs_, nullptr), QVCFG_E_INVARG);
    EXPECT_EQ(qvCfgText_get_filepath(nullptr, &out), QVCFG_E_INVARG);
    EXPECT_EQ(qvCfgText_get_filepath(make_, nullptr), QVCFG_E_INVARG);
    for (auto call : {qvCfgText_select_begin, qvCfgText_select_first, qvCfgText_select_next,
                      qvCfgText_select_end}) {
        EXPECT_EQ(call(nullptr), QVCFG_E_INVARG);
    }
}

}  // namespace
