// The factory of a class served in process, for code that makes many objects of one class.
#pragma once

#include <string_view>

#include "com/class_factory.h"

namespace com {

// The factory of the class name gives when an in-process server serves it, else null; 429 as
// CreateObject raises it for a class that is not registered or whose library does not serve it.
Ptr<IClassFactory> InProcessFactory(std::string_view name);

}  // namespace com
