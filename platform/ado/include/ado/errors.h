// The errors of the database layer. Every failure is raised as a com::Error whose source names
// the object ("ADODB.Connection", "ADODB.Command", "ADODB.Recordset") and whose number is one
// of these; a failure of the engine also leaves its provider error in Connection::Errors.
#pragma once

#include <cstdint>
#include <string>

namespace ado {

inline constexpr int32_t adErrItemNotFound = -2146825023;         // no field of that name or position
inline constexpr int32_t adErrNoCurrentRecord = -2146825267;      // EOF, BOF or a deleted row
inline constexpr int32_t adErrObjectClosed = -2146824584;         // the object is not open
inline constexpr int32_t adErrObjectOpen = -2146824583;           // Open of an object already open
inline constexpr int32_t adErrFeatureNotAvailable = -2146825037;  // a change on a read-only recordset
inline constexpr int32_t adErrCannotFetchBackward = -2147217884;  // moving back on a forward-only one
inline constexpr int32_t adErrValueDoesNotFit = -2147217887;      // a value its column cannot take
inline constexpr int32_t adErrParametersMismatch = -2147217904;   // parameters that do not match
inline constexpr int32_t adErrRowChanged = -2147217864;           // an optimistic conflict
inline constexpr int32_t adErrTransactionOpen = -2147168237;      // BeginTrans inside a transaction
inline constexpr int32_t adErrNoTransaction = -2147168242;        // commit or rollback without one
inline constexpr int32_t adErrEngine = -2147467259;               // every failure of the engine

// One item of Connection::Errors: the engine's own report of a failure.
struct ProviderError {
    int32_t Number = adErrEngine;
    std::string Source;
    std::string Description;  // the engine's message and the database file
    int32_t NativeError = 0;  // the engine's extended result code
    std::string SQLState;     // "23000" for every constraint, "HY000" otherwise
};

}  // namespace ado
