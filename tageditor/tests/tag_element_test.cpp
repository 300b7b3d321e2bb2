/*
 * Checks the functions that take a tag reference apart, step its subscript and build it again.
 * They work on the one element that tag_element() returns, so results carry over between calls
 * until a test assigns a fresh TagElement. A step needs the name, reference, dimensions and parsed
 * indices in place first.
 */
#include "pages/tag_element.h"

#include <gtest/gtest.h>

namespace tageditor {
namespace {

struct Step {
  const char *dimensions, *reference;
  int32_t delta;
  const char *subscript;
};

TEST(TagElement, TheSpinWrapsAtBothEndsOfTheArray) {
  // A delta of -1 moves forward, the last index running fastest. In 3,4 the element [1][3] is
  // number 1 * 4 + 3 = 7, so -1 leads to 8, which is [2][0].
  const Step steps[] = {
      {"3,4", "GRID[2][3]", -1, "[0][0]"}, {"3,4", "GRID[0][0]", 1, "[2][3]"}, {"3,4", "GRID[1][3]", -1, "[2][0]"},
      {"3,4", "GRID[1][0]", 1, "[0][3]"},  {"5", "M[4]", -1, "[0]"},          {"5", "M[0]", 1, "[4]"},
  };
  for (const Step &step : steps) {
    TagElement &element = tag_element();
    element = TagElement{};
    element.name = std::string(step.reference).substr(0, std::string(step.reference).find('['));
    element.reference = step.reference;
    ParseDimensions(step.dimensions);
    ASSERT_EQ(1, ParseSubscriptIndices());
    StepElement(step.delta);
    EXPECT_EQ(step.subscript, element.subscript) << step.reference << " " << step.delta;
    EXPECT_EQ(element.name + step.subscript, element.reference);
  }
}

TEST(TagElement, ReferencesSubscriptsAndDimensions) {
  TagElement &element = tag_element();
  for (auto [name, reference] : {std::pair{"A.B", "A[1].B"}, {"N:T", "N[1]:T"}, {"P", "P[1]"}}) {
    element = TagElement{};
    element.name = name;
    element.subscript = "[1]";
    BuildTagRef();
    EXPECT_EQ(reference, element.reference);
  }

  element = TagElement{};
  EXPECT_TRUE(HasSubscripts("X[2"));
  EXPECT_FALSE(element.name_valid);
  element.reference = "X[2";
  EXPECT_EQ(0, ParseSubscriptIndices());
  element.reference = "X]1[";
  EXPECT_EQ(0, ParseSubscriptIndices());
  element = TagElement{};
  EXPECT_FALSE(HasSubscripts("X"));
  EXPECT_TRUE(HasSubscripts("X[1][2]"));
  EXPECT_TRUE(element.name_valid);

  // Sizes without a number in the text are left alone: position 2 keeps its 7, and the blank
  // second part of "6, " keeps the 4.
  element.sizes = {{0, 9}, {1, 9}, {2, 7}};
  ParseDimensions("3, 4 ");
  EXPECT_EQ((std::map<int32_t, int32_t>{{0, 3}, {1, 4}, {2, 7}}), element.sizes);
  ParseDimensions("6, ");
  EXPECT_EQ((std::map<int32_t, int32_t>{{0, 6}, {1, 4}, {2, 7}}), element.sizes);

  EXPECT_EQ("TANK.LIM", StripSubscripts("TANK[1].LIM"));
  // The unclosed "[2" stays here, while ParseTagName drops it.
  EXPECT_EQ("AB[2", StripSubscripts("A[0]B[2"));
}

}  // namespace
}  // namespace tageditor
