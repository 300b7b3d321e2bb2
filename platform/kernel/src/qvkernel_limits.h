// The text limits of the C interface, for the owner's side too.
#pragma once

#include <cstddef>

#include "kernel/qvkernel.h"

namespace kernel::detail {

constexpr size_t kTaskMax = QVK_TASK_MAX, kDescrMax = QVK_DESCR_MAX, kDomainMax = QVK_DOMAIN_MAX,
                 kUserMax = QVK_USER_MAX, kAppMax = QVK_APP_MAX, kDirMax = QVK_DIR_MAX;

}  // namespace kernel::detail
