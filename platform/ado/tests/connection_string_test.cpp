/*
 * Checks two readings of a connection string against tables of input and expected output: finding
 * the database path, and emptying the passwords while the rest stays as written. Both follow the
 * same rules for braces, spaces and letter case.
 */
#include "ado/connection_string.h"

#include <gtest/gtest.h>

namespace {

// In the password test the second member holds the whole expected string, not a path.
struct PathCase {
    const char* text;
    const char* path;
};

TEST(ConnectionString, DatabasePathFollowsTheAttributeRules) {
    const PathCase cases[] = {
        {"DBQ={/a;b.mdb};PWD=x", "/a;b.mdb"},
        {"dbq=/x.mdb", "/x.mdb"},
        {"Provider=MSDASQL;Driver={Microsoft Access Driver (*.mdb)};DBQ=/app/AOInstances.mdb;UID=; PWD=;",
         "/app/AOInstances.mdb"},
        {"Data Source=/d.mdb;User ID=admin", "/d.mdb"},
        {"data source = /d.mdb ; dbq=/first.mdb", "/first.mdb"},  // DBQ wins over Data Source
        {"DBQ=/one.mdb;DBQ=/two.mdb", "/one.mdb"},                  // the first occurrence counts
        {"DBQ={/a}}b.mdb}", "/a}b.mdb"},
        {"DBQ = {/with spaces/x.mdb} ;PWD=", "/with spaces/x.mdb"},
        {"Driver={x;DBQ=/inside.mdb}", ""},  // a braced value hides what looks like an attribute
        {"DBQ={/never/closed.mdb", ""},
        {"UID=;PWD=;", ""},
        {"", ""},
        {"DBQ", ""},
    };
    for (const PathCase& c : cases) {
        EXPECT_EQ(ado::DatabasePathFromConnectionString(c.text), c.path) << c.text;
    }
}

TEST(ConnectionString, PasswordsAreEmptiedAndEverythingElseKept) {
    // A doubled brace does not end a braced value, so all of {se;cr}}et} goes, up to ";DBQ". A
    // brace that is never closed runs to the end of the string and takes the DBQ after it along.
    const PathCase cases[] = {
        {"DBQ={/a;b.mdb};PWD=x", "DBQ={/a;b.mdb};PWD="},
        {"DBQ=/x.mdb;UID=admin; PWD=secret;Extra={a;b}", "DBQ=/x.mdb;UID=admin; PWD=;Extra={a;b}"},
        {"password={se;cr}}et};DBQ=/x.mdb", "password=;DBQ=/x.mdb"},
        {"Pwd = s ;Password=t", "Pwd =;Password="},
        {"PWD={never closed;DBQ=/x.mdb", "PWD="},
        {"Driver={PWD=inside};DBQ=/x.mdb", "Driver={PWD=inside};DBQ=/x.mdb"},
        {"no attributes at all", "no attributes at all"},
    };
    for (const PathCase& c : cases) {
        EXPECT_EQ(ado::ConnectionStringWithoutPasswords(c.text), c.path) << c.text;
    }
}

}  // namespace
