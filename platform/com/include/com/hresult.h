// Result codes of early-bound methods. A method returns its success code (S_OK, S_FALSE); a
// failure travels as a com::Error whose number is what Basic's Err.Number shows for the code.
#pragma once

#include <cstdint>

namespace com {

enum HResult : int32_t {
  S_OK = 0,
  S_FALSE = 1,
};

// Failure codes, as signed 32-bit numbers.
inline constexpr int32_t E_NOTIMPL = static_cast<int32_t>(0x80004001);
inline constexpr int32_t E_NOINTERFACE = static_cast<int32_t>(0x80004002);
inline constexpr int32_t E_POINTER = static_cast<int32_t>(0x80004003);
inline constexpr int32_t E_ABORT = static_cast<int32_t>(0x80004004);
inline constexpr int32_t E_FAIL = static_cast<int32_t>(0x80004005);
inline constexpr int32_t E_UNEXPECTED = static_cast<int32_t>(0x8000FFFF);
inline constexpr int32_t E_OUTOFMEMORY = static_cast<int32_t>(0x8007000E);
inline constexpr int32_t E_INVALIDARG = static_cast<int32_t>(0x80070057);
inline constexpr int32_t DISP_E_UNKNOWNINTERFACE = static_cast<int32_t>(0x80020001);
inline constexpr int32_t DISP_E_MEMBERNOTFOUND = static_cast<int32_t>(0x80020003);
inline constexpr int32_t DISP_E_PARAMNOTFOUND = static_cast<int32_t>(0x80020004);
inline constexpr int32_t DISP_E_TYPEMISMATCH = static_cast<int32_t>(0x80020005);
inline constexpr int32_t DISP_E_UNKNOWNNAME = static_cast<int32_t>(0x80020006);
inline constexpr int32_t DISP_E_EXCEPTION = static_cast<int32_t>(0x80020009);
inline constexpr int32_t DISP_E_OVERFLOW = static_cast<int32_t>(0x8002000A);
inline constexpr int32_t DISP_E_BADINDEX = static_cast<int32_t>(0x8002000B);
inline constexpr int32_t DISP_E_BADPARAMCOUNT = static_cast<int32_t>(0x8002000E);
inline constexpr int32_t DISP_E_PARAMNOTOPTIONAL = static_cast<int32_t>(0x8002000F);
inline constexpr int32_t DISP_E_DIVBYZERO = static_cast<int32_t>(0x80020012);
inline constexpr int32_t CONNECT_E_NOCONNECTION = static_cast<int32_t>(0x80040200);
inline constexpr int32_t CONNECT_E_CANNOTCONNECT = static_cast<int32_t>(0x80040202);
inline constexpr int32_t CLASS_E_NOAGGREGATION = static_cast<int32_t>(0x80040110);
inline constexpr int32_t CLASS_E_CLASSNOTAVAILABLE = static_cast<int32_t>(0x80040111);
inline constexpr int32_t REGDB_E_CLASSNOTREG = static_cast<int32_t>(0x80040154);
inline constexpr int32_t CO_E_SERVER_EXEC_FAILURE = static_cast<int32_t>(0x80080005);

// Whether a code is a failure.
constexpr bool failed(int32_t code) { return code < 0; }

// The number Err.Number shows for a failure code: a Basic run-time error raised as a code of
// the control facility (0x800Axxxx) and the codes that stand for a Basic error show the Basic
// number; every other code shows itself.
int32_t error_number(int32_t code);

// The failure code that carries an error number: a Basic error (1 to 65535) travels as
// 0x800A0000 plus its number, any other number is itself a code.
int32_t error_code(int32_t number);

}  // namespace com
