// Whether an object's interface reports its failures with error information (number, source
// and description), which Automation clients ask before they read it.
#pragma once

#include <initializer_list>
#include <string>
#include <vector>

#include "com/guid.h"
#include "com/hresult.h"
#include "com/member_table.h"

namespace com {

class ISupportErrorInfo : public IDispatch {
 public:
  QV_COM_INTERFACE("{DF0B3D60-548F-101B-8E65-08002B2BD119}")
  // S_OK for an interface (its identifier as text) that reports error information, else S_FALSE.
  virtual HResult InterfaceSupportsErrorInfo(const std::string &iid) = 0;
};

// The answer of an object whose interfaces are the given ones.
HResult supports_error_info(std::initializer_list<Guid> interfaces, const std::string &iid);

}  // namespace com
