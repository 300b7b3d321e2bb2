// Builds tables line by line through the model's line effects, as the .ac reader does.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "model/acdef.h"
#include "model/model_build.h"
#include "model/object_widths.h"
#include "model/qv6_compat.h"

// The sample installation.
inline const std::string kSampleInstall = std::string(QV_SAMPLES_DIR) + "/install";

// Sets or clears QV6COMPAT for the life of the object.
class CompatEnvironment {
 public:
  explicit CompatEnvironment(const char* value) {
    if (const char* old = std::getenv("QV6COMPAT")) saved_ = old, had_ = true;
    if (value != nullptr) {
      setenv("QV6COMPAT", value, 1);
    } else {
      unsetenv("QV6COMPAT");
    }
  }
  ~CompatEnvironment() {
    if (had_) {
      setenv("QV6COMPAT", saved_.c_str(), 1);
    } else {
      unsetenv("QV6COMPAT");
    }
  }

 private:
  std::string saved_;
  bool had_ = false;
};

// The process-wide state that definitions read: QV6COMPAT unset, the switch off, the widths
// of the object table's columns unknown.
inline void reset_model_state() {
  unsetenv("QV6COMPAT");
  qv6_compat_set(0);
  object_widths_forget();
}

// One definition, freed at the end of the test; every line must succeed unless the test
// looks at the fault itself.
class ModelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    def_ = acdef_new("test.ac");
    qv6_compat_set(0);  // QV6COMPAT is each test's own choice
    object_widths_forget();
  }
  void TearDown() override {
    acdef_free(def_);
    std::free(def_);
    qv6_compat_set(0);
  }

  QVCFG_CDB* table(const char* name) {
    QVCFG_CDB* cdb = cdb_new(def_);
    EXPECT_EQ(cdb_begin(cdb, name, name, "Title", &fault_), 0);
    return cdb;
  }

  QVCFG_FLD* field(QVCFG_CDB* cdb, const char* name, int32_t width, uint32_t flags = 0,
                   uint32_t type = ct_char) {
    FieldItems items;
    items.name = name;
    items.type = type;
    items.width = width;
    items.flags = flags;
    QVCFG_FLD* fld = cdb_add_field(cdb, items, nullptr, &fault_);
    EXPECT_NE(fld, nullptr);
    return fld;
  }

  QVCFG_SELFLD* select(QVCFG_CDB* cdb, const char* name, int32_t width) {
    QVCFG_SELFLD* sel = cdb_add_select(cdb, name, width, 0, nullptr, &fault_);
    EXPECT_NE(sel, nullptr);
    return sel;
  }

  int end(QVCFG_CDB* cdb) { return cdb_end(cdb, &rowid_omitted_, &fault_); }

  QVCFG_ACDEF* def_ = nullptr;
  ModelFault fault_;
  bool rowid_omitted_ = false;
};
