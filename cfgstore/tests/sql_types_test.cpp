#include <string>
#include <vector>

#include "sql_exec_fixture.h"

namespace {

// A table of every dBASE column type, made by the engine and registered in the catalogue as
// the table layer registers its tables.
class SqlTypes : public SqlDatabase {
protected:
    void SetUp() override {
        SqlDatabase::SetUp();
        const dbase::Field4Info fields[] = {{"NAME", 'C', 6, 0},  {"PRICE", 'N', 7, 2},
                                            {"QTY", 'N', 6, 0}, {"FLAG", 'L', 1, 0},
                                            {"DAY", 'D', 8, 0},   {nullptr, 0, 0, 0}};
        dbase::Data4* data =
            dbase::d4create(sv_engine_start(), (dir_ / "parts.cdb").c_str(), fields, nullptr);
        ASSERT_NE(data, nullptr);
        dbase::d4close(data);
        std::string name = "parts";
        ASSERT_EQ(sv_add_table(connection_, name.data(), "parts.cdb"), 0);
        ok("INSERT INTO PARTS (NAME, PRICE, QTY, FLAG, DAY) VALUES ('bolt', 1.5, 10, 'Y', '20240105')");
        ok("INSERT INTO PARTS (NAME, PRICE, QTY, FLAG) VALUES ('nut', ?, ?, ?)", {"0.25", "3.9", "no"});
        ok("INSERT INTO PARTS (NAME) VALUES ('gear')");
    }
};

}  // namespace

TEST_F(SqlTypes, ComparisonsFollowTheColumnType) {
    const struct {
        const char* condition;
        std::vector<std::string> names;
    } cases[] = {
        {"NAME = 'bolt'", {"bolt"}},
        {"NAME = 'BOLT'", {}},  // case counts
        {"NAME < 'c'", {"bolt"}},
        {"NAME IS NULL", {}},
        {"DAY IS NULL", {"nut", "gear"}},
        {"PRICE > 1", {"bolt"}},
        {"PRICE = .25", {"nut"}},
        {"QTY = 3", {"nut"}},  // an integer column compares as an integer
        {"PRICE IS NULL", {}},   // NULL is greater than every number
        {"FLAG = 'yes'", {"bolt"}},
        {"FLAG = 0", {"nut", "gear"}},
        {"FLAG IS NULL", {"gear"}},
        {"NOT FLAG = 1 AND NAME <> 'gear'", {"nut"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(select(std::string("SELECT NAME FROM PARTS WHERE ") + c.condition), c.names)
            << c.condition;
}

TEST_F(SqlTypes, CreatedColumnsTakeTheirDbaseTypes) {
    ok("CREATE TABLE KINDS (A INT, B SMALLINT, C FLOAT, D CHAR(5), E DATE, F DECIMAL(8,2), "
       "G DECIMAL(19,2), H NUMERIC(5))");
    dbase::Data4* data = dbase::d4open(sv_engine_start(), (dir_ / "KINDS.cdb").c_str());
    ASSERT_NE(data, nullptr);
    std::vector<std::string> fields;
    for (int j = 1; j <= dbase::d4num_fields(data); ++j) {
        dbase::Field4* field = dbase::d4field_j(data, j);
        fields.push_back(std::string(1, dbase::f4type(field)) + std::to_string(dbase::f4len(field)) +
                         "." + std::to_string(dbase::f4decimals(field)));
    }
    dbase::d4close(data);
    EXPECT_EQ(fields, (std::vector<std::string>{"N11.0", "N6.0", "F11.5", "C5.0", "D17.0", "N9.2",
                                                "N19.2", "N5.0"}));
}
