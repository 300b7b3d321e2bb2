// A database in a temporary directory and statements run on it through statement handles.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "catalogue_rows.h"
#include "sql/sql_connection.h"
#include "sql/sql_error_codes.h"
#include "statement/sql_statement_handle.h"
#include "temp_dir.h"

// Holds copies only, so it stays valid after the statement it describes has been released.
struct RunResult {
    int32_t result = 0;
    int32_t code = 0;       // the last code when the statement failed
    int32_t rows_read = 0;  // rows the scan read
    int32_t row_count = 0;
    std::string message;
};

// Gives each test a new directory and one open connection. TearDown runs before the members are
// destroyed, so the connection is closed while dir_ still exists.
class SqlDatabase : public ::testing::Test {
protected:
    void SetUp() override { connection_ = open(); }
    void TearDown() override { sv_close(connection_); }

    SV_CONN* open() {
        const SV_OPEN_DESC desc{"DB", nullptr, dir_.path().c_str(), "tester", "NODE"};
        SV_CONN* connection = sv_open(&desc);
        // EXPECT is needed here because the fatal ASSERT macros work only in functions that return
        // void.
        EXPECT_NE(connection, nullptr) << sv_message();
        return connection;
    }
    void reopen() {
        sv_close(connection_);
        connection_ = open();
    }

    // Prepares and runs a statement with text parameters (null: NULL); what it answered.
    RunResult run(const std::string& text, std::vector<const char*> params = {},
                  const char* index = nullptr, int16_t direction = 1) {
        // Each step runs only while out.result is 0, so the first failure is the one reported and
        // later calls cannot hide its code.
        SV_STMT* stmt = sv_stmt_new(connection_);
        RunResult out;
        out.result = sv_stmt_prepare(stmt, text.c_str());
        if (out.result == 0 && index) out.result = sv_stmt_use_index(stmt, index, direction, true);
        for (size_t i = 0; out.result == 0 && i < params.size(); ++i)
            sv_stmt_bind(stmt, int32_t(i), SV_PARAM_TEXT, params[i], params[i],
                         params[i] ? nullptr : &kNull);
        if (out.result == 0) out.result = sv_stmt_execute(stmt);
        // The error, the message and the counts are taken before the release, because the cursor
        // belongs to the statement.
        out.code = sv_last_error();
        out.message = sv_message();
        out.rows_read = stmt->cursor.rows_read;
        out.row_count = stmt->cursor.row_count;
        sv_stmt_release(stmt);
        return out;
    }
    // A failure is recorded but the test goes on, so later checks may fail as a consequence of it.
    int32_t ok(const std::string& text, std::vector<const char*> params = {}) {
        const RunResult result = run(text, params);
        EXPECT_EQ(result.result, 0) << text << ": " << result.code << " " << sv_message();
        return result.result;
    }
    // The rows of a SELECT, each as its trimmed values joined by "|".
    std::vector<std::string> select(const std::string& text, std::vector<const char*> params = {}) {
        SV_STMT* stmt = sv_stmt_new(connection_);
        std::vector<std::string> rows;
        EXPECT_EQ(sv_stmt_prepare(stmt, text.c_str()), 0) << text << ": " << sv_message();
        // No null marker is passed here, unlike in run, so parameters should be real texts.
        for (size_t i = 0; i < params.size(); ++i)
            sv_stmt_bind(stmt, int32_t(i), SV_PARAM_TEXT, nullptr, params[i], nullptr);
        // Two rows per fetch make a longer result span several fetches: three rows arrive as 2 and
        // then 1, and the next answer is not positive and ends the loop.
        sv_stmt_set_rows(stmt, 2, false);
        if (sv_stmt_execute(stmt) == 0) {
            for (int32_t fetched; (fetched = sv_stmt_fetch(stmt)) > 0;) {
                for (int32_t row = 0; row < fetched; ++row) {
                    std::string line;
                    for (size_t column = 0; column < stmt->buffers.size(); ++column) {
                        std::string value = sv_stmt_value(stmt, row, int32_t(column));
                        // A value of blanks only gives npos, and npos + 1 is 0, so the whole value
                        // is erased. For "a1" padded to ten places the last character is at 1 and
                        // the erase starts at 2.
                        value.erase(value.find_last_not_of(' ') + 1);
                        value.erase(0, value.find_first_not_of(' '));
                        line += (column ? "|" : "") + value;
                    }
                    rows.push_back(line);
                }
            }
        }
        sv_stmt_release(stmt);
        return rows;
    }

    // Writes a column of a table's catalogue row while no connection is open, as another
    // program would.
    void set_catalogue(const char* table, const char* column, const char* value) {
        sv_close(connection_);
        dbase::Data4* data = dbase::d4open(sv_engine_start(), (dir_ / "sys_file.cdb").c_str());
        ASSERT_NE(data, nullptr);
        for (int rc = dbase::d4top(data); rc == 0 && !dbase::d4eof(data); rc = dbase::d4skip(data, 1)) {
            // Index rows carry the name of their table as well; the empty INAME picks out the row
            // of the table itself.
            if (trimmed(dbase::f4str(dbase::d4field(data, "TNAME"))) == table &&
                trimmed(dbase::f4str(dbase::d4field(data, "INAME"))).empty()) {
                dbase::f4assign(dbase::d4field(data, column), value);
                // Writing to the current record number changes the row in place instead of adding
                // one.
                ASSERT_EQ(dbase::d4write(data, dbase::d4recno(data)), 0);
            }
        }
        dbase::d4close(data);
        connection_ = open();
    }

    // Marks a NULL parameter. Binding takes its address, so it must be an object that lives at
    // least until the statement is executed.
    static constexpr int16_t kNull = -1;
    TempDir dir_;
    SV_CONN* connection_ = nullptr;
};
