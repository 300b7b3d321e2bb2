// Error codes of the table engine. Every operation that fails reports one of these through
// the context's error hook; the values are fixed because the table library maps them to
// catalogue texts by number.
#pragma once

namespace dbase {

inline constexpr int r4success = 0;
inline constexpr int r4found = 1;
inline constexpr int r4after = 2;
inline constexpr int r4eof = 3;
inline constexpr int r4bof = 4;
inline constexpr int r4entry = 5;
inline constexpr int r4locked = 50;
inline constexpr int r4unique = 20;
// A warning: an index was rebuilt from its records because its last writer died part way.
inline constexpr int r4rebuilt = 60;

inline constexpr int e4close = -10;
inline constexpr int e4create = -20;
inline constexpr int e4len = -30;
inline constexpr int e4len_set = -40;
inline constexpr int e4lock = -50;
inline constexpr int e4open = -60;
inline constexpr int e4read = -70;
inline constexpr int e4remove = -80;
inline constexpr int e4rename = -90;
inline constexpr int e4seek = -100;
inline constexpr int e4unlock = -110;
inline constexpr int e4write = -120;
inline constexpr int e4data = -200;
inline constexpr int e4field_name = -210;
inline constexpr int e4field_type = -220;
inline constexpr int e4record_len = -230;
inline constexpr int e4entry = -300;
inline constexpr int e4index = -310;
inline constexpr int e4tag_name = -330;
inline constexpr int e4unique = -340;
inline constexpr int e4keysize = -350;
inline constexpr int e4comma_expected = -400;
inline constexpr int e4complete = -410;
inline constexpr int e4data_name = -420;
inline constexpr int e4num_parms = -430;
inline constexpr int e4overflow = -440;
inline constexpr int e4right_missing = -450;
inline constexpr int e4type_sub = -460;
inline constexpr int e4unrec_function = -470;
inline constexpr int e4unrec_operator = -480;
inline constexpr int e4unrec_value = -490;
inline constexpr int e4unterminated = -500;
inline constexpr int e4info = -910;
inline constexpr int e4memory = -920;
inline constexpr int e4parm = -930;
inline constexpr int e4result = -950;

}  // namespace dbase
