/*
 * Composes the text of the two rebuild batch files and writes a finished text into the
 * installation's bin directory. The builders only join strings, one per line, and touch no disk;
 * the caller passes their result to WriteBatchFile.
 */
#include "BatchFiles.h"

#include <initializer_list>

#include "NormalizePath.h"
#include "qvfs/fs.h"

namespace launcher {
namespace {

const char generated_remark[] = "@rem This always generated file should not be deleted while running";

// Every line gets its CRLF, the last one included; an empty text gives a blank line.
std::string lines(std::initializer_list<std::string> texts) {
  std::string file;
  for (const std::string &text : texts) file += text + "\r\n";
  return file;
}

std::string output_host_line(const std::string &output_host) { return "@SET QVOUTPUTHOST=" + output_host; }

// "@tabrun <caption> <program> "-<option><application>" <arguments>"
std::string tool_line(const std::string &caption, const std::string &program, const std::string &option,
                      const std::string &qvapp, const std::string &arguments) {
  // Option and application share one pair of quotes, so a path with blanks stays a single
  // argument: option a with C:\My App gives "-aC:\My App".
  return "@tabrun " + caption + " " + program + " \"-" + option + qvapp + "\" " + arguments;
}

// Whether the system table of the application lists the table, through tblpeek and find.
std::string table_search_line(const std::string &table) {
  // Needs QORV and QVAPP set earlier in the batch. find ends with errorlevel 1 when the name is
  // absent, which the jumps after it test.
  return "@\"%QORV%\\bin\\tblpeek\" \"%QVAPP%\\shared\\ct\\sys.ct\" | find \"" + table + "\" > nul:";
}

}  // namespace

std::string ConfigTableBatch(const std::string &output_host, const std::string &qvapp, const std::string &arguments) {
  return lines(
      {generated_remark, output_host_line(output_host), tool_line("TblForge", "tblforge.exe", "a", qvapp, arguments)});
}

std::string DriverConfigTableBatch(const std::string &output_host, const std::string &installation,
                                   const std::string &qvapp, const std::string &arguments) {
  return lines({generated_remark, output_host_line(output_host), "@SET QORV=" + installation, "@SET QVAPP=" + qvapp,
                tool_line("IoBoot", "ioboot.exe", "A", qvapp, arguments), table_search_line("NETDTL"),
                "@if errorlevel 1 goto gen_ktdtl", tool_line("NetForge", "netforge.exe", "A", qvapp, arguments), "",
                ":gen_ktdtl", table_search_line("KTDTL"), "@if errorlevel 1 goto gen_done",
                tool_line("DrvForge", "drvforge.exe", "A", qvapp, arguments), "", ":gen_done"});
}

bool WriteBatchFile(const std::string &installation, const std::string &name, const std::string &text) {
  std::string bin;
  // An empty installation is refused first, as it would otherwise turn into the path /bin.
  if (installation.empty() || !NormalizePath(installation + "/bin", bin)) return false;
  return qvfs::replace_file(qvfs::resolve_case(bin + "/" + name), text);
}

}  // namespace launcher
