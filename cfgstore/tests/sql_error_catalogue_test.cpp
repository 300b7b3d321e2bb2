// Texts from the catalogue replace the built-in ones once per process, so this concept has a
// program of its own.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "msg_catalogue.h"
#include "sql_error_codes.h"

TEST(SqlErrorCatalogue, CatalogueWithOnlyTheFirstKeyTurnsEveryOtherTextIntoItsKey) {
    const std::filesystem::path base =
        std::filesystem::temp_directory_path() / ("sqlcat" + std::to_string(getpid()));
    std::filesystem::create_directories(base / "msg" / "en");
    std::ofstream(base / "msg" / "en" / "sqltexts.txt")
        << "SQLWRN_NOTFOUND \"Nothing there.\"\nE4OPEN \"Cannot open\"\n";
    unsetenv("QVPATH");
    unsetenv("QORV");
    msg_set_base_dir(base.c_str());
    ASSERT_GT(msg_load_domain("sqltexts"), 0);

    EXPECT_STREQ(sv_error_text(nullptr, 100), "Nothing there.");
    EXPECT_STREQ(sv_error_text(nullptr, -1209), "SQLERR_IDXEXISTS");
    // The parse table's first key is not in the catalogue: its texts stay built in.
    EXPECT_STREQ(sv_parse_error_text(-1500, "X"), "Invalid SQL syntax at word X.");
    std::filesystem::remove_all(base);
}
