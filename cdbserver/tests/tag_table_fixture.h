// The server object on a copy of the sample with its tag table: rows of tags as a grid holds
// them, tags added and read through the control, and the tag-edit program of the logging task
// (the stand-in) in place.
#pragma once

#include <string>

#include "com/variant.h"
#include "tables_fixture.h"

namespace cdbserver::testing {

class TagTable : public Tables {
 protected:
  TagTable();

  com::Ptr<qv::IRecordPath> tag_table_path() { return path("OBJECT", "SHARED", {{"OBJECT"}}); }
  // The number from 0 of a field of the tag table.
  int32_t field_number(const std::string &name);
  // Positions the tag table on the row of a tag; its handle (0 when no row holds the tag).
  int32_t tag_row(const std::string &tag);
  std::string row_id(const std::string &tag);
  // The row of a tag as a grid holds it: its values in field order from element 1.
  com::Variant row_values(const std::string &tag);
  // A stored field of a tag's row ("" when no row holds the tag).
  std::string stored(const std::string &tag, const std::string &field);
  // Adds a tag through the library; its status.
  int32_t add_tag(const std::string &name, const std::string &type = "ANALOG", const std::string &domain = "SHARED");
  // The live tag and validation-error handles of the control.
  int32_t live_handles();
};

}  // namespace cdbserver::testing
