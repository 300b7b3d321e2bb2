// The validator's error table: the numbers are the editor's string identifiers, and the texts are
// the ones users have always seen, so they stay byte for byte (62042 ends in two blanks).
#include "rxi_validator.h"

namespace rxi {

namespace {

// A text's place is its number: the entry at index 5 answers for 62005, "Missing terminator",
// which a declaration without its end of statement reports. The numbers at the side are comments
// only, so a text put in or taken out in the middle shifts those after it. New texts go at the
// end, together with a higher kLastErrorNumber.
constexpr const char* kMessages[] = {
    "Fatal Internal Error",                       // 62000
    "Unknown Error",                              // 62001
    "Syntax error",                               // 62002
    "Expected procedure",                         // 62003
    "Invalid declaration type",                   // 62004
    "Missing terminator",                         // 62005
    "Mismatched parenthesis",                     // 62006
    "Invalid change operand",                     // 62007
    "Undefined variable",                         // 62008
    "Expected THEN",                              // 62009
    "Missing ENDIF",                              // 62010
    "Missing WEND",                               // 62011
    "Invalid digit",                              // 62012
    "Invalid number",                             // 62013
    "Expected procedure name",                    // 62014
    "Multiple definition",                        // 62015
    "Missing BEGIN",                              // 62016
    "Missing END",                                // 62017
    "Invalid procedure name",                     // 62018
    "Missing STRING",                             // 62019
    "Missing end of statement",                   // 62020
    "Multiple declaration",                       // 62021
    "Expected a name",                            // 62022
    "Warning: undefined procedure",               // 62023
    "Missing parenthesis",                        // 62024
    "Missing function argument",                  // 62025
    "Expected an assignment",                     // 62026
    "Expected a variable or command",             // 62027
    "Undefined statement",                        // 62028
    "Change operand not referenced in tag list",  // 62029
    "Parentheses are not valid in this context",  // 62030
    "Invalid array subscript",                    // 62031
    "Invalid array declaration",                  // 62032
    "Invalid expression",                         // 62033
    "Wrong number of arguments",                  // 62034
    "No proc name matching file name",            // 62035
    "Procedure name is too long",                 // 62036
    "Invalid include file",                       // 62037
    "Procedures do not return values",           // 62038
    "End of file encountered",                    // 62039
    "Invalid token",                              // 62040
    "Missing CEND",                               // 62041
    "The system is running low on virtual memory.  ",  // 62042
};

// Holds the table to 43 entries for 62000 to 62042, so that the range check below keeps the index
// inside it. It compares the count alone; two texts that changed places would still compile.
static_assert(sizeof kMessages / sizeof kMessages[0] == kLastErrorNumber - kFirstErrorNumber + 1);

}  // namespace

// Answers null for a number outside the table, and ReportErrorAt then leaves the line with its
// number and an empty message. The index is the distance from the first number: 62008 gives 8,
// "Undefined variable". The text is a string literal, so the pointer stays valid and the caller
// must not free it.
const char* RxiErrorText(int32_t number) {
  if (number < kFirstErrorNumber || number > kLastErrorNumber) return nullptr;
  return kMessages[number - kFirstErrorNumber];
}

}  // namespace rxi
