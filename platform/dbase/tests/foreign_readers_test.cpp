// What the engine writes is read by independent readers: Debian's python3-dbf reads the data
// files, and libdbd-xbase-perl reads them and walks the tags of their production index.
#include "test_tables.h"
#include "reader_process.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

using dbase::test::perl_reader;
using dbase::test::python_reader;
using dbase::test::run_reader;

// The values of one record as the tests know them. They are assigned to the table, and in the
// large test the expected order of each tag is computed from them too. The date is eight digits,
// year first, or empty for a blank one.
struct Part {
    std::string name;
    double qty;
    double price;
    double ratio;
    std::string bought;
    bool active;
};

// BOUGHT is declared with length 0, yet the readers are expected to report 8: the engine has to
// supply the width of a date column itself. The entry with a null name ends the list.
const dbase::Field4Info kWrittenColumns[] = {
    {"NAME", 'C', 12, 0}, {"QTY", 'N', 6, 0},   {"PRICE", 'N', 9, 2},
    {"RATIO", 'F', 10, 3}, {"BOUGHT", 'D', 0, 0}, {"ACTIVE", 'L', 1, 0},
    {nullptr, 0, 0, 0},
};

// Both readers print the columns in this same form, with "--" before the records, so one text
// serves both comparisons.
const char kColumnLines[] = "NAME C 12 0\nQTY N 6 0\nPRICE N 9 2\nRATIO F 10 3\nBOUGHT D 8 0\nACTIVE L 1 0\n--\n";

class EngineWrittenFiles : public EngineTest {
protected:
    // A function that returns a value cannot use ASSERT, so a failure is recorded here and the
    // null is passed on for the test to assert on.
    dbase::Data4* create(const dbase::Tag4Info* tags) {
        dbase::Data4* data = dbase::d4create(&code, path("parts.cdb").c_str(), kWrittenColumns, tags);
        EXPECT_NE(data, nullptr) << dbase::error4code(&code);
        return data;
    }

    // Fills the fields of the current record but does not write it; the caller has to store the
    // record afterwards.
    static void assign(dbase::Data4* data, const Part& part) {
        dbase::f4assign(dbase::d4field(data, "NAME"), part.name.c_str());
        dbase::f4assign_double(dbase::d4field(data, "QTY"), part.qty);
        dbase::f4assign_double(dbase::d4field(data, "PRICE"), part.price);
        dbase::f4assign_double(dbase::d4field(data, "RATIO"), part.ratio);
        dbase::f4assign(dbase::d4field(data, "BOUGHT"), part.bought.c_str());
        dbase::f4assign_logical(dbase::d4field(data, "ACTIVE"), part.active ? 1 : 0);
    }

    // The new record must be started before its fields are assigned, and it is stored by d4append.
    // A failed ASSERT leaves this helper but not the test that called it.
    static void append(dbase::Data4* data, const Part& part) {
        ASSERT_EQ(dbase::d4append_start(data), 0);
        assign(data, part);
        ASSERT_EQ(dbase::d4append(data), 0);
    }

    // Runs a reader and returns what it printed, even after a failed exit, so the comparison that
    // follows still shows the difference. The failure message uses argv[0] and argv[1], so a
    // program and a script must be given.
    std::string read_with(const std::vector<std::string>& argv) {
        const auto result = run_reader(argv);
        EXPECT_EQ(result.exit_code, 0) << argv[0] << " " << argv[1] << " failed:\n" << result.output;
        return result.output;
    }
};

TEST_F(EngineWrittenFiles, PythonDbfAndXbaseReadColumnsRecordsAndDeletionMarks) {
    const dbase::Tag4Info tags[] = {{"NAMES", "UPPER(NAME)", nullptr, 0, 0}, {nullptr, nullptr, nullptr, 0, 0}};
    dbase::Data4* data = create(tags);
    ASSERT_NE(data, nullptr);
    append(data, {"Valve", 12, 3.75, 0.125, "20231231", true});
    // The empty date should come back from both readers as "blank", not as some default day.
    append(data, {"Pump", -3, 1250, -1.5, "", false});
    append(data, {"Caf\xe9 grinder", 0, 0.5, 0, "20240229", true});
    append(data, {"Gone", 1, 1, 2, "19990102", false});
    ASSERT_EQ(dbase::d4go(data, 4), 0);
    // Nothing writes the record explicitly after this. The readers expect a leading 1 on Gone, so
    // closing the table has to bring the mark to disk.
    dbase::d4delete(data);
    ASSERT_EQ(dbase::d4close(data), 0);

    // This reader prints text as UTF-8, so the stored byte \xe9 appears as \xc3\xa9, and dates
    // come out with dashes.
    EXPECT_EQ(read_with({"/usr/bin/python3", python_reader(), path("parts.cdb")}),
              std::string(kColumnLines) +
                  "0|Valve|12|3.75|0.125|2023-12-31|True\n"
                  "0|Pump|-3|1250.0|-1.5|blank|False\n"
                  "0|Caf\xc3\xa9 grinder|0|0.5|0.0|2024-02-29|True\n"
                  "1|Gone|1|1.0|2.0|1999-01-02|False\n");
    // This reader passes the stored bytes through unchanged. In the tag, UPPER leaves \xe9 as it
    // is, and the deleted record 4 keeps its entry because NAMES has no filter.
    EXPECT_EQ(read_with({"/usr/bin/perl", perl_reader(), path("parts.cdb"), path("parts.mdx"), "NAMES"}),
              std::string(kColumnLines) +
                  "0|Valve|12|3.75|0.125|20231231|1\n"
                  "0|Pump|-3|1250|-1.5|blank|0\n"
                  "0|Caf\xe9 grinder|0|0.5|0|20240229|1\n"
                  "1|Gone|1|1|2|19990102|0\n"
                  "TAG NAMES\nCAF\xe9 GRINDER|3\nGONE|4\nPUMP|2\nVALVE|1\n");
}

// Enough rows that every tag needs several levels of pages, appended out of key order and then
// partly re-keyed, so the walk shows that the B-trees stay ordered and balanced on disk.
TEST_F(EngineWrittenFiles, XbaseWalksEveryTagInItsOrderAfterAppendsAndChanges) {
    // The tags cover an expression key, a descending order, a filter on ACTIVE, a numeric key and
    // a date key.
    const dbase::Tag4Info tags[] = {
        {"NAMES", "UPPER(NAME)", nullptr, 0, 0},
        {"NAMESDOWN", "NAME", nullptr, 0, 1},
        {"ACTIVES", "NAME", "ACTIVE", 0, 0},
        {"BYQTY", "QTY", nullptr, 0, 0},
        {"BYDATE", "BOUGHT", nullptr, 0, 0},
        {nullptr, nullptr, nullptr, 0, 0},
    };
    dbase::Data4* data = create(tags);
    ASSERT_NE(data, nullptr);

    constexpr int kRows = 700;
    std::vector<Part> parts;
    for (int i = 0; i < kRows; ++i) {
        // 389 and 700 share no factor, so p runs 0, 389, 78, 467 and so on without repeating
        // before the 700 rows are done.
        const int p = (i * 389) % kRows;  // a permutation of 0..kRows-1: every key differs
        char name[16], bought[16];
        // 3 and 700 share no factor either, so the names differ too: p = 389 gives 1167 % 700,
        // which is part0467.
        std::snprintf(name, sizeof name, "part%04d", (p * 3) % kRows);
        // The month and year count up with p, so dates are distinct and rise with it: p = 389
        // gives 19820626. The day stays within 1 to 28, which exists in any month.
        std::snprintf(bought, sizeof bought, "%04d%02d%02d", 1950 + p / 12, p % 12 + 1, 1 + p % 28);
        // Quantities run from -350 to 349, so the numeric tag has to order negative keys as well.
        parts.push_back({name, static_cast<double>(p - kRows / 2), 1, 0, bought, i % 3 == 0});
        append(data, parts.back());
    }
    for (int r = 1; r <= kRows; r += 9) {  // new names sort after every old one
        char name[16];
        // The number falls as the record number rises, from zpart0699 for record 1 to zpart0006
        // for record 694, so the new keys arrive in descending order.
        std::snprintf(name, sizeof name, "zpart%04d", kRows - r);
        // The model has to change along with the table, since the expected walks are computed from
        // it.
        parts[r - 1].name = name;
        ASSERT_EQ(dbase::d4go(data, r), 0);
        dbase::f4assign(dbase::d4field(data, "NAME"), name);
        ASSERT_EQ(dbase::d4write(data, r), 0);
    }
    // The readers are separate processes that open the files by path, so the table is closed
    // before they run.
    ASSERT_EQ(dbase::d4close(data), 0);

    using Entry = std::pair<std::string, int>;  // key, record number
    // Computes what a tag should hold: the kept records, sorted by key. Reversing the pairs would
    // also reverse the record numbers of equal keys, but the keys of a tag are distinct here, so
    // no tie arises.
    auto walk = [&](bool (*keep)(const Part&), auto key_of, bool descending) {
        std::vector<Entry> entries;
        for (int r = 1; r <= kRows; ++r)
            if (keep(parts[r - 1])) entries.emplace_back(key_of(parts[r - 1]), r);
        std::sort(entries.begin(), entries.end());
        if (descending) std::reverse(entries.begin(), entries.end());
        return entries;
    };
    auto upper = [](const Part& part) {
        std::string key = part.name;
        std::transform(key.begin(), key.end(), key.begin(), [](char c) { return static_cast<char>(std::toupper(c)); });
        return key;
    };
    auto name = [](const Part& part) { return part.name; };
    // Adding kRows removes the minus sign, which would spoil the text order: -350 becomes 000350
    // and 349 becomes 001049.
    auto qty_order = [](const Part& part) {  // zero-padded so that text order is number order
        char key[16];
        std::snprintf(key, sizeof key, "%06d", static_cast<int>(part.qty) + kRows);
        return std::string(key);
    };
    auto all = [](const Part&) { return true; };
    auto active = [](const Part& part) { return part.active; };

    std::string expected;
    // Without show_keys the line starts at the bar and holds just the record number, which is the
    // form the walked output is cut to for numeric and date tags.
    auto add_tag = [&](const char* tag, const std::vector<Entry>& entries, bool show_keys) {
        expected += std::string("TAG ") + tag + "\n";
        for (const Entry& e : entries) expected += (show_keys ? e.first : "") + "|" + std::to_string(e.second) + "\n";
    };
    // The tags are added in the order in which they are passed to the reader below; the whole text
    // is compared at once, so the two lists must agree.
    add_tag("NAMES", walk(all, upper, false), true);
    add_tag("NAMESDOWN", walk(all, name, true), true);
    add_tag("ACTIVES", walk(active, name, false), true);
    add_tag("BYQTY", walk(all, qty_order, false), false);
    // A date written year first sorts the same as text and as a date, so it needs no conversion.
    add_tag("BYDATE", walk(all, [](const Part& part) { return part.bought; }, false), false);

    std::string output = read_with({"/usr/bin/perl", perl_reader(), path("parts.cdb"), path("parts.mdx"),
                                    "NAMES", "NAMESDOWN", "ACTIVES", "BYQTY", "BYDATE"});
    // Numeric and date keys print as their stored bytes; only their order is compared here.
    std::string walked;
    // Columns and records come first in the output and are skipped. Part names are lower case, so
    // the first "TAG " is a real heading.
    std::size_t tags_at = output.find("TAG ");
    ASSERT_NE(tags_at, std::string::npos) << output;
    bool hex_keys = false;
    for (std::size_t at = tags_at; at < output.size();) {
        const std::size_t end = output.find('\n', at);
        std::string line = output.substr(at, end - at);
        // A heading decides how the lines after it are treated, until the next heading.
        if (line.rfind("TAG ", 0) == 0) hex_keys = line == "TAG BYQTY" || line == "TAG BYDATE";
        else if (hex_keys) line = line.substr(line.find('|'));
        walked += line + "\n";
        at = end + 1;
    }
    EXPECT_EQ(walked, expected);
}

}  // namespace
