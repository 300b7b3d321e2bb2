// The rebuild batch files that tabrun runs from the installation's bin directory: their lines,
// in the system's code page with CRLF ends, and their writing.
#pragma once

#include <string>

namespace launcher {

inline constexpr const char *config_table_batch = "~QVRBldCT.bat";
inline constexpr const char *driver_config_table_batch = "~QVRBldDCT.bat";

// The configuration table rebuild: tblforge for the application.
std::string ConfigTableBatch(const std::string &output_host, const std::string &qvapp, const std::string &arguments);

// The driver table rebuild: ioboot always, netforge when the application's system table lists
// NETDTL, drvforge when it lists KTDTL.
std::string DriverConfigTableBatch(const std::string &output_host, const std::string &installation,
                                   const std::string &qvapp, const std::string &arguments);

// Replaces <installation>/bin/<name> (case ignored) with text through a temporary file and a
// rename, so that a tabrun still reading the previous file keeps it whole; false when it cannot
// be written.
bool WriteBatchFile(const std::string &installation, const std::string &name, const std::string &text);

}  // namespace launcher
