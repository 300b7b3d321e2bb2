/*
 * Turns a refused write into one line of text: ValidationAnswer reads field, value and message
 * from the validation-error object, and WriteAnswer joins them behind the status.
 */
#include "records/write_answers.h"

#include "com/basic.h"
#include "localization/localization_functions.h"
#include "records/control_calls.h"
#include "sessions/cQorv6.h"

namespace cdbserver {

std::string ServerText(int32_t id) { return localization::LoadModuleString("QorvCDBServer", id); }

std::string WriteAnswer(cQorv6 &server, int32_t status, const std::string &field, const std::string &value,
                        const std::string &message) {
  std::string answer = "Return Value=" + std::to_string(status);
  // Each call extends answer in place, so the call order is the order of the parts.
  server.AppendErrorPair(answer, "FldName", field);
  server.AppendErrorPair(answer, "FldValue", value);
  // The message is read up to the end of the text: only its commas would split it.
  return answer + ",Msg=" + com::Replace(message, ",", " ");
}

// valerr must not be destroyed yet, as all three texts are read from it here.
std::string ValidationAnswer(cQorv6 &server, int32_t status, int32_t valerr) {
  return WriteAnswer(server, status, ControlText(server, "ValErrGetFldname", valerr),
                     ControlText(server, "ValErrGetFldvalue", valerr), ControlText(server, "ValErrGetValmsg", valerr));
}

}  // namespace cdbserver
