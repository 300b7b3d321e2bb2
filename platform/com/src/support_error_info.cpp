/*
 * Answers whether an interface, given as text, is among those listed for error information.
 */
#include "com/support_error_info.h"

#include <algorithm>
#include <optional>

namespace com {

QV_COM_TABLE(ISupportErrorInfo, QV_COM_METHOD(ISupportErrorInfo, InterfaceSupportsErrorInfo, 0x60010000))

HResult supports_error_info(std::initializer_list<Guid> interfaces, const std::string &iid) {
  // Text that is no GUID gives S_FALSE, like an unlisted one.
  std::optional<Guid> asked = Guid::parse(iid);
  return asked && std::find(interfaces.begin(), interfaces.end(), *asked) != interfaces.end() ? S_OK : S_FALSE;
}

}  // namespace com
