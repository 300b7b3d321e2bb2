// The source databases of the import dialog's benchmarks: record templates with variables of
// their own, and application objects each holding some of them, written with plain statements.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "ado/command.h"
#include "ado/connection.h"
#include "schema/instance_schema.h"

// A template or variable ID of kind letter and number.
inline std::string bench_id(char kind, int i) {
  char text[64];
  std::snprintf(text, sizeof text, "{%c%07d-0000-4000-8000-000000000000}", kind, i);
  return text;
}

// Writes a new instance database at file: records templates "R" with variables_each variables
// "V" each, and application_objects templates "A" each holding held_each of the record templates.
inline void write_import_source(const std::string &file, int records, int variables_each, int application_objects,
                                int held_each) {
  templatelib::WriteBlankInstanceDatabase(file);
  ado::Connection connection;
  connection.Open(file);
  auto run = [&](const std::string &statement, std::vector<com::Variant> values) {
    ado::Command command(connection, statement);
    for (com::Variant &value : values) command.Append(std::move(value));
    command.Execute();
  };
  connection.BeginTrans();
  for (int r = 0; r < records; ++r) {
    run("INSERT INTO ClassDefinitions (ID, ObjectName, ObjectType) VALUES (?, ?, 0)",
        {com::Variant(bench_id('R', r)), com::Variant("Record" + std::to_string(r))});
    run("INSERT INTO ClassRecordObjects (ID, TablePath) VALUES (?, 'ANALOG')", {com::Variant(bench_id('R', r))});
    for (int v = 0; v < variables_each; ++v) {
      const int n = r * variables_each + v;
      run("INSERT INTO ClassTVariableDefinitions (ID, TVariableName) VALUES (?, ?)",
          {com::Variant(bench_id('V', n)), com::Variant("Variable" + std::to_string(n))});
      run("INSERT INTO ClassTVariablesXREF VALUES (?, ?)",
          {com::Variant(bench_id('R', r)), com::Variant(bench_id('V', n))});
    }
  }
  for (int a = 0; a < application_objects; ++a) {
    run("INSERT INTO ClassDefinitions (ID, ObjectName, ObjectType) VALUES (?, ?, 2)",
        {com::Variant(bench_id('A', a)), com::Variant("Object" + std::to_string(a))});
    for (int h = 0; h < held_each; ++h) {
      run("INSERT INTO ClassRelationships VALUES (?, ?, '', ?, '')",
          {com::Variant(bench_id('A', a)), com::Variant(bench_id('A', a)),
           com::Variant(bench_id('R', (a * 7 + h * 101) % records))});
    }
  }
  connection.CommitTrans();
}
