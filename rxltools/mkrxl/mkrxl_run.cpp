/*
 * Carries a run from start-up to exit code: the table generator first, then rxlscan and rxlbuild
 * for each selected domain. The domain steps return false with a text in error, which the domain
 * loop prints once before ending the run; the generator step prints its own. A domain without a
 * logic table or without counted rows is passed over as a success.
 */
#include "mkrxl_run.h"

#include <cctype>
#include <string>
#include <vector>

#include "compiler_env.h"
#include "domain_tables.h"
#include "mkrxl_messages.h"
#include "mkrxl_options.h"
#include "msg_catalogue.h"
#include "path.h"
#include "plain_name.h"
#include "tool_commands.h"

namespace mkrxl {
namespace {

bool run_generator(const Options& options) {
  const ToolCommand command = generator_command(options);
  if (options.verbose >= 2) print_trace(message("MKEXEC", "s", command.line.c_str()));
  // The length is tested first, so a line that is too long is never started; a generator that
  // cannot start ends here too, as run_tool gives -1.
  if (!fits_command_buffer(command) || run_tool(command) != 0) {
    print_line(message("ERRTBLFORGE"));
    return false;
  }
  return true;
}

bool run_domain_tool(const Options& options, const char* tool, const std::string& domain, std::string& error) {
  const ToolCommand command = domain_command(options, tool, domain);
  // Checked before the start, so a missing program gets a message of its own instead of the
  // general failure.
  if (!program_exists(command)) {
    error = message("EXECMISS", "s", command.program.c_str());
    return false;
  }
  if (options.verbose >= 1) print_trace(message("MKEXEC", "s", command.line.c_str()));
  if (!fits_command_buffer(command) || run_tool(command) != 0) {
    error = message("EXECFAIL", "s", command.program.c_str());
    return false;
  }
  return true;
}

bool rxi_table_exists(const std::string& ct_dir) {
  PATHREC* path = path_set_dir(nullptr, ct_dir.c_str());
  const bool exists = path != nullptr && path_set_file(path, "rxi.ct") == 0 && path_status(path) == 0;
  path_free(path);
  return exists;
}

bool rebuild_domain(const Options& options, const std::string& domain, std::string& error) {
  // The name becomes part of a path and of an argument, so one like ../x ends the run before
  // either is built.
  if (!rxltools::plain_name(domain)) {
    error = message("DC_E_DOMCT");
    return false;
  }
  const std::string ct_dir = options.application_dir + "\\" + domain + "\\ct";
  if (!rxi_table_exists(ct_dir)) {
    if (options.verbose >= 2) print_trace(message("NORXICT", "s", options.application_dir.c_str()));
    return true;
  }
  int rows = 0;
  if (!count_logic_rows(ct_dir, rows, error)) return false;
  if (rows == 0) {
    if (options.verbose >= 1) print_line(message("NOPRG"));
    return true;
  }
  if (options.verbose >= 1) print_line(message("MKRXLPPUPD", "s", domain.c_str()));
  // rxlbuild starts only after rxlscan has ended with 0.
  return run_domain_tool(options, "rxlscan", domain, error) && run_domain_tool(options, "rxlbuild", domain, error);
}

int rebuild_domains(const Options& options) {
  std::vector<std::string> domains;
  std::string error;
  if (!read_domain_list(options.application_dir, domains, error)) {
    print_line(error);
    return 1;
  }
  for (std::string& domain : domains) {
    // Lower-cased before the comparison because the -N name is too: USER in the table matches
    // -NUser.
    for (char& c : domain) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (domain.starts_with(".") || (options.domain && *options.domain != domain)) continue;
    if (options.verbose >= 2) print_trace(message("SWITCHDOM", "s", domain.c_str()));
    if (!rebuild_domain(options, domain, error)) {
      print_line(error);
      return 1;
    }
  }
  return 0;
}

}  // namespace

int run(int argc, const char* const* argv) {
  set_up_compiler_environment();
  // Must come before read_options, which already prints catalogue texts.
  msg_init("rxl");
  Options options;
  if (!read_options(argc, argv, options)) return -1;
  if (options.run_generator && !run_generator(options)) return 1;
  return rebuild_domains(options);
}

}  // namespace mkrxl
