// Token numbers of the logic language. The lexer fixes those of operators and punctuation; the
// keywords take theirs from the key file, whose second column must carry the numbers below.
#pragma once

#include <cstdint>

namespace rxi::tok {

// Negative, so it cannot clash with kNone or a token number; loops over NextToken stop on it.
constexpr int32_t kEndOfText = -1;
constexpr int32_t kNone = 0;  // an identifier that names nothing, or a stray backslash

// Comparisons.
constexpr int32_t kGreater = 256;
constexpr int32_t kGreaterEqual = 257;
constexpr int32_t kLess = 258;
constexpr int32_t kLessEqual = 259;
constexpr int32_t kEqual = 260;  // also an assignment
constexpr int32_t kNotEqual = 261;

constexpr int32_t kNot = 262;
constexpr int32_t kOr = 263;
constexpr int32_t kAnd = 264;
constexpr int32_t kTilde = 267;
constexpr int32_t kPlus = 269;
constexpr int32_t kMinus = 270;
constexpr int32_t kSlash = 272;
constexpr int32_t kStar = 273;
constexpr int32_t kIf = 274;
constexpr int32_t kElse = 275;
constexpr int32_t kWhile = 276;
constexpr int32_t kBegin = 277;  // also "{"
constexpr int32_t kEnd = 278;    // also "}"
constexpr int32_t kProcedure = 279;
constexpr int32_t kCall = 281;
constexpr int32_t kBar = 282;
constexpr int32_t kAmpersand = 283;
// Start of the range 286 to 289 that IsTagType tests.
constexpr int32_t kTag = 286;
// A tag type outside that range, which is why IsTagType names it separately.
constexpr int32_t kText = 312;
constexpr int32_t kString = 293;
constexpr int32_t kReturn = 294;
constexpr int32_t kExit = 295;
constexpr int32_t kChangeOperand = 297;  // "?"
constexpr int32_t kPower = 298;          // "^"
constexpr int32_t kMod = 308;
constexpr int32_t kThen = 309;
// Comes from a line end, a semicolon or the end of the text; a run of empty lines gives just one.
constexpr int32_t kEndOfStatement = 311;
constexpr int32_t kNumber = 313;
constexpr int32_t kDeclare = 314;
constexpr int32_t kComma = 315;
constexpr int32_t kCloseParen = 316;
constexpr int32_t kOpenParen = 317;
constexpr int32_t kPrint = 318;
// 319 to 322 must stay consecutive, since IsVariableType tests only the two ends. Each array type
// lies 32 higher: 319 pairs with 351 and 322 with 354.
constexpr int32_t kInteger = 319;
constexpr int32_t kLong = 320;
constexpr int32_t kReal = 321;
constexpr int32_t kStringType = 322;
constexpr int32_t kDoubleEqual = 323;
constexpr int32_t kEquals = 324;
constexpr int32_t kOpenBracket = 325;
constexpr int32_t kCloseBracket = 326;
constexpr int32_t kEndIf = 327;
constexpr int32_t kWend = 328;
constexpr int32_t kWait = 329;
constexpr int32_t kDelay = 343;
constexpr int32_t kOn = 344;
constexpr int32_t kChange = 345;
constexpr int32_t kConstant = 349;
constexpr int32_t kIntegerArray = 351;  // 351-354: arrays of 319-322
constexpr int32_t kConst = 355;
constexpr int32_t kArrayTag = 357;
// A "!" on its own; followed by "=" it becomes kNotEqual instead.
constexpr int32_t kBang = 361;
constexpr int32_t kFunction = 362;
constexpr int32_t kVoid = 363;
constexpr int32_t kEmbeddedBlock = 364;
// A dot and the name after it form one token, so the text of .x includes the dot.
constexpr int32_t kMember = 367;

constexpr bool IsVariableType(int32_t t) { return t >= kInteger && t <= kStringType; }
constexpr bool IsTagType(int32_t t) { return (t >= kTag && t <= 289) || t == kText; }
// Two ranges, because 355 between them is kConst and no type.
constexpr bool IsArrayType(int32_t t) { return (t >= kIntegerArray && t <= 354) || (t >= 356 && t <= 360); }
// The upper range of IsArrayType alone: 357 passes both tests, 351 only the other.
constexpr bool IsArrayTagType(int32_t t) { return t >= 356 && t <= 360; }

}  // namespace rxi::tok
