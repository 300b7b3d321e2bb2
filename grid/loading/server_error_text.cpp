// The text of a failed load, from the server's structured error source: its message, with the
// field and value the server names, the value standing in the message's "%s".
#include <string>

#include "Grid.h"
#include "com/basic.h"

namespace qorvgrid {

std::string Grid::ServerErrorText(const std::string &, const std::string &Source) {
  if (!mStringProcessing) return std::string();
  const com::Variant pairs = mStringProcessing->ParseErrorText(Source);
  auto value_of = [&](const char *name) { return mStringProcessing->LookupValue(pairs, name, com::Variant()); };
  std::string message = value_of("Msg");
  std::string field = value_of("ValFldName"), value = value_of("ValFldValue");
  if (com::Trim(field).empty()) {
    field = value_of("FldName");
    value = value_of("FldValue");
  }
  if (!com::Trim(field).empty()) message += "\r\nField:" + field + "\r\nValue:" + value;
  if (!com::Trim(value).empty() && value != std::string(1, '\0')) {
    message = mStringProcessing->ReplaceAll(message, "%s", value);
  }
  return message;
}

}  // namespace qorvgrid
