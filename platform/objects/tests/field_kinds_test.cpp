/*
 * Runs value_kind over a table of field types, key values and values, and compares the kind it
 * names for each row.
 */
#include "objects/field_kinds.h"

#include <gtest/gtest.h>

namespace objects {
namespace {

// A TAGKEY value is a KEY when listed and a TAG otherwise. TAGNUM accepts blanks around a number,
// and a value that is neither number nor name, such as "a b", gives back the field type itself.
TEST(FieldKinds, AValueIsTheKindItsFieldTypeMakesOfIt) {
  struct Case {
    const char *type, *key_values, *value, *kind;
  };
  const Case cases[] = {
      {"KEY", "Y,N", "Y", "KEY"},
      {"KEY", "Y,N", "anything", "KEY"},
      {"TAGKEY", "ON,OFF", "ON", "KEY"},
      {"TAGKEY", "ON,OFF", "PUMP1", "TAG"},
      {"TAGNUM", "", "12.5", "NUMBER"},
      {"TAGNUM", "", " -3 ", "NUMBER"},
      {"TAGNUM", "", "TANK_LEVEL", "TAG"},
      {"TAGCHAR", "", "\"some text\"", "CHARACTER"},
      {"TAGCHAR", "", "MSG1", "TAG"},
      {"TAG", "", "NODE1:TANK[2].HI", "TAG"},
      {"TAG", "", "", "TAG"},
      {"TAG", "", "1abc", "TAG"},
      {"TAGNUM", "", "", "TAGNUM"},
      {"TAGNUM", "", "a b", "TAGNUM"},
      {"CHARACTER", "", "TANK", "CHARACTER"},
      {"NUMBER", "", "TANK", "NUMBER"},
  };
  for (const Case &c : cases) {
    // The message names the type and value, since the rows share this one check.
    EXPECT_EQ(value_kind(c.type, c.key_values, c.value), c.kind) << c.type << " " << c.value;
  }
}

}  // namespace
}  // namespace objects
