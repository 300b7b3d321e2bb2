// Texts from the catalogue replace the built-in ones once per process, so this concept has a
// program of its own.
#include <gtest/gtest.h>

#include <cstdlib>

#include "msg_catalogue.h"
#include "sql/sql_error_codes.h"
#include "temp_dir.h"

TEST(SqlErrorCatalogue, EngineDomainIsLoadedAndOnlyItsKeysReplaceTheTexts) {
    TempDir base;
    // The engine's domain holds the first key of the execution table only.
    base.write("msg/en/cbase45.txt", "SQLWRN_NOTFOUND \"Nothing there.\"\n");
    unsetenv("QVPATH");
    unsetenv("QORV");
    msg_set_base_dir(base.path().c_str());

    EXPECT_STREQ(sv_error_text(nullptr, 100), "Nothing there.");
    // Every other execution text becomes its key, as the catalogue lacks it.
    EXPECT_STREQ(sv_error_text(nullptr, -1209), "SQLERR_IDXEXISTS");
    // The parse table's first key is not in the catalogue: its texts stay built in.
    EXPECT_STREQ(sv_parse_error_text(-1500, "X"), "Invalid SQL syntax at word X.");
    msg_set_base_dir("");
}
