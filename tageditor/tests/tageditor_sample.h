// The application the tag editor's tests edit: a copy of the sample installation and
// application in a temporary directory, with a private automation environment. Over the copy
// lie the definitions that the editor's pages name (fixtures/install: AL_DEF.AC of the alarm
// task SENTRIX, TRENDKEEP.AC of the trend task, SCALE.AC in place of the sample's scaling.ac and
// its table, and the persistence words the General page writes), their entries in the table
// map, and rows written through the table library, which keeps their cross references:
//   AL_GROUP PUMPS; below it AL_INFO FLOW (HI) and TANK[0].LEVEL acknowledged by PUMP1;
//   SCALE FLOW; TRENDHDR HOURLY, below it TRENDOVR SETPOINT;
// and a tag GRID of dimensions 3,4. PAGETEST.AC (PTHDR over PTROWS, one field of each kind a
// record page transfers) lies over the copy without rows. samples/ itself stays as it is.
#pragma once

#include <filesystem>
#include <string>

#include "com/testing/com_environment.h"
#include "temp_dir.h"

namespace tageditor::testing {

class TagEditorSample : public com::testing::ComTest {
 protected:
  TagEditorSample();

  std::string install() const { return dir_ / "install"; }
  std::string app() const { return dir_ / "app"; }
  // The copy's application of another release of the product than the installation's.
  void set_application_release(const std::string &release) const;

  TempDir dir_;
};

}  // namespace tageditor::testing
