// What the single-row writes of the views answer in their error-message argument instead of an
// error: the server's own texts and the answer of a refused write.
#pragma once

#include <cstdint>
#include <string>

namespace cdbserver {

class cQorv6;

// The server's texts of the refusals.
inline constexpr int32_t text_cannot_insert = 1001;  // "Error inserting.  Databases must be resequenced."
inline constexpr int32_t text_unknown_error = 1002;  // "Unknown Error"
std::string ServerText(int32_t id);

// "Return Value=" status ",FldName=" field ",FldValue=" value ",Msg=" message: field and value
// escaped as every structured text is, every "," of the message a blank.
std::string WriteAnswer(cQorv6 &server, int32_t status, const std::string &field, const std::string &value,
                        const std::string &message);
// The answer of a write that the library's validation refused, from its validation-error object.
std::string ValidationAnswer(cQorv6 &server, int32_t status, int32_t valerr);

}  // namespace cdbserver
