// Parse error texts from the catalogue are formats for the word at which parsing failed; a text
// whose conversions ask for more than that word must not be formatted with it. The catalogue
// replaces the built-in texts once per process, so this concept has a program of its own.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "msg_catalogue.h"
#include "sql/sql_error_codes.h"
#include "temp_dir.h"

TEST(SqlErrorFormat, CatalogueTextThatAsksForMoreThanTheWordIsShownSafely) {
    TempDir base;
    base.write("msg/en/cbase45.txt",
               "SQLERR_MEMORY \"No memory.\"\n"
               "SQLERR_EXPORDER \"Expecting ORDER near %s at %s, code %d.\"\n"
               "SQLERR_RESERVED \"Reserved word %s.\"\n");
    unsetenv("QVPATH");
    unsetenv("QORV");
    msg_set_base_dir(base.path().c_str());

    EXPECT_STREQ(sv_parse_error_text(-1530, "SELECT"), "Reserved word SELECT.");
    EXPECT_STREQ(sv_parse_error_text(-1528, "BY"), "Expecting ORDER near %s at %s, code %d. BY");
    msg_set_base_dir("");
}
