// Expecting a Basic run-time error from a statement.
#pragma once

#include <gtest/gtest.h>

#include "com/error.h"

// Fails the test without stopping it, both when nothing is raised and when the number differs;
// exceptions other than com::Error pass through. The statement is a macro argument, so a comma in
// it must stand inside parentheses, as braces don't protect it.
#define EXPECT_COM_ERROR(expected_number, statement)                                   \
  do {                                                                        \
    try {                                                                     \
      statement;                                                              \
      ADD_FAILURE() << #statement " raised no error, expected " << (expected_number);  \
    } catch (const com::Error &error) {                                       \
      EXPECT_EQ((expected_number), error.number()) << #statement << ": " << error.description(); \
    }                                                                         \
  } while (0)
