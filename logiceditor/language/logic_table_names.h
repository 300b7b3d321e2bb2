// Where the editor's logic tables live: the ACs of the logic task.
#pragma once

#include <cstdint>

namespace exprit {

inline constexpr const char *kLogicTask = "RXI";
inline constexpr const char *kVariablesTable = "rxitags";
inline constexpr const char *kTriggersTable = "rxitrig";
inline constexpr const char *kTagField = "TAG";
inline constexpr const char *kSharedDomain = "SHARED";
inline constexpr const char *kUserDomain = "USER";
// The reads and the trigger insert look through this many ACs of the task.
inline constexpr int32_t kTaskAcAttempts = 3;

}  // namespace exprit
