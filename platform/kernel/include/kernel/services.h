// The system's services as the launcher verifies, stops and starts them. No process is involved:
// a service's state is the file services/<name>.state of the run-time directory ("running";
// missing or anything else: stopped); services/<name>.steer makes a stop or a start fail
// (lines "stop fail", "start fail"); every call is appended to services/<name>.calls as
// "verify", "stop" or "start".
#pragma once

#include <cstdint>
#include <string>

namespace kernel {

// Codes as the system's service functions give them.
inline constexpr int32_t kServiceOk = 0;
inline constexpr int32_t kServiceNotActive = 1062;
inline constexpr int32_t kServiceFailed = 1064;
inline constexpr int32_t kServiceBadName = 123;

// kServiceOk when the service runs, else kServiceNotActive.
int32_t service_verify(const std::string& name);
// kServiceOk when the service was stopped (or was not running); kServiceFailed when steered to fail.
int32_t service_stop(const std::string& name);
// kServiceOk when the service was started; kServiceFailed when steered to fail.
int32_t service_start(const std::string& name);

}  // namespace kernel
