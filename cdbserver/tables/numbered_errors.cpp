/*
 * Turns an error number, a source text and a description, either looked up by the number or handed
 * in, into the com::Error that callers catch.
 */
#include "tables/numbered_errors.h"

#include <utility>

#include "com/error.h"
#include "sessions/ErrorCodes.h"

namespace cdbserver {

void RaiseNumbered(int32_t number, std::string source) {
  std::string description = ErrorDescription(static_cast<int16_t>(number));
  throw com::Error(number, std::move(source), std::move(description));
}

void RaiseDetail(int32_t number, std::string source, std::string description) {
  throw com::Error(number, std::move(source), std::move(description));
}

}  // namespace cdbserver
