// Raising the server's numbered errors, and the library statuses the table routines act on.
#pragma once

#include <cstdint>
#include <string>

namespace cdbserver {

// The module under which the server's texts are kept in the resource store.
inline constexpr const char *server_module = "QorvCDBServer";

// Error number (512 to 552) from source, described by its text of the resource store.
[[noreturn]] void RaiseNumbered(int32_t number, std::string source);
// Error number with a description of its own.
[[noreturn]] void RaiseDetail(int32_t number, std::string source, std::string description);

// Statuses of the table library.
inline constexpr int32_t status_end_of_selection = -8;
inline constexpr int32_t status_is_open = -10;
inline constexpr int32_t status_db_error = -15;
inline constexpr int32_t status_validation_failed = -17;
inline constexpr int32_t status_selection_begun = -18;
inline constexpr int32_t status_no_selection = -19;
inline constexpr int32_t status_tag_edit_failed = -24;
inline constexpr int32_t status_not_compatible = -28;

}  // namespace cdbserver
