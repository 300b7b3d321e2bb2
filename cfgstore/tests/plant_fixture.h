// The sample installation with one more AC, plant.ac: plants (domain DOMAIN, key NAME) whose
// column CODE heads two child tables, units and notes; the units' CODE heads a third, parts.
// Each child table selects on CODE and keeps CODE as a column, as the definitions of related
// tables do.
#pragma once

#include "row_fixture.h"

class PlantTest : public RowTest {
protected:
    void SetUp() override {
        RowTest::SetUp();
        dir_.write("install/ac/plant.ac", R"(* Plants, their units and notes, and the parts of each unit.
task "PLANT", "Plants"

ct "PLANT", "plant", "Plants"
	edit default
	domain "DOMAIN", 8
	field "NAME", "CHARACTER", 8, , , , , , "u"
	field "CODE", "CHARACTER", 8, , , , , , "u" relate "UNIT", "CODE", "" relate "NOTE", "CODE", ""
	index "PLANTNDX", "DOMAIN+NAME", 0
end

ct "UNIT", "unit", "Units"
	edit default
	domain "DOMAIN", 8
	select "CODE", 8
	field "CODE", "CHARACTER", 8, , , , , , "u" relate "PART", "CODE", ""
	field "UNITNO", "CHARACTER", 4, , , , , , "u"
	index "UNITNDX", "DOMAIN+CODE+UNITNO", 0
end

ct "PART", "part", "Parts"
	edit default
	domain "DOMAIN", 8
	select "CODE", 8
	field "CODE", "CHARACTER", 8, , , , , , "u"
	field "PARTNO", "CHARACTER", 4, , , , , , "u"
	index "PARTNDX", "DOMAIN+CODE+PARTNO", 0
end

ct "NOTE", "note", "Notes"
	edit default
	domain "DOMAIN", 8
	select "CODE", 8
	field "CODE", "CHARACTER", 8, , , , , , "u"
	field "TEXT", "CHARACTER", 20, , , , , , "u"
	index "NOTENDX", "DOMAIN+CODE+TEXT", 0
end
)");
        dir_.write("install/ac/ac2ct.map", dir_.read("install/ac/ac2ct.map") + R"(
AC "plant.ac"
BEGIN
	TASK "PLANT"
	TITLE "Plants"
	CT "PLANT"
	CT "UNIT"
	CT "PART"
	CT "NOTE"
END
)");
        ac_ = open_ac("plant.ac");
        ASSERT_NE(ac_, nullptr);
        plant_ = table(ac_, "PLANT");
        unit_ = table(ac_, "UNIT");
        part_ = table(ac_, "PART");
        note_ = table(ac_, "NOTE");
    }

    // Plant P1 (code A) and P2 (code B), each with units, parts and notes under its code.
    void fill_plants() {
        for (const auto& [name, code] : {std::pair{"P1", "A"}, std::pair{"P2", "B"}}) {
            ASSERT_EQ(insert(plant_, {{"DOMAIN", "SHARED"}, {"NAME", name}, {"CODE", code}}), 0);
            for (const char* no : {"1", "2"}) {
                ASSERT_EQ(insert(unit_, {{"DOMAIN", "SHARED"}, {"CODE", code}, {"UNITNO", no}}), 0);
                ASSERT_EQ(insert(part_, {{"DOMAIN", "SHARED"}, {"CODE", code}, {"PARTNO", no}}), 0);
            }
            ASSERT_EQ(insert(note_, {{"DOMAIN", "SHARED"}, {"CODE", code}, {"TEXT", "CHECKED"}}), 0);
        }
    }

    // The codes of every row of a table, in index order.
    std::vector<std::string> codes(QVCFG_CDB* cdb) {
        qvCfgCDB_select_truncate(cdb, "DOMAIN");
        std::vector<std::string> out = rows(cdb, "CODE");
        qvCfgCDB_select_truncate(cdb, nullptr);
        return out;
    }

    // Stands the plant table on the plant of that name.
    void go_to_plant(const char* name) {
        set_all(plant_, {{"DOMAIN", "SHARED"}, {"NAME", name}});
        ASSERT_EQ(qvCfgCDB_select_begin(plant_), 0);
        ASSERT_EQ(qvCfgCDB_select_first(plant_), 0);
        ASSERT_EQ(column(plant_, "NAME"), name);
    }

    QVCFG_AC* ac_ = nullptr;
    QVCFG_CDB* plant_ = nullptr;
    QVCFG_CDB* unit_ = nullptr;
    QVCFG_CDB* part_ = nullptr;
    QVCFG_CDB* note_ = nullptr;
};
