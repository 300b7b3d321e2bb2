// The rebuild members: each starts its tool for an application through the process starter,
// the table rebuilds by way of a batch file written first.
#include <future>

#include "BatchFiles.h"
#include "CLauncher.h"
#include "CommandTexts.h"
#include "ServerEnvironment.h"

namespace launcher {
namespace {

[[noreturn]] void invalid_text() { throw com::Error(com::E_INVALIDARG); }

// The arguments of a tool started directly: "-A<application>" and the caller's arguments.
std::string tool_arguments(const std::string &qvapp, const std::string &arguments) {
  if (!is_quoted_directory(qvapp, TextPlace::tool_line) || !is_argument_text(arguments, TextPlace::tool_line)) {
    invalid_text();
  }
  return "\"-A" + qvapp + "\" " + arguments;
}

// Everything a batch file takes verbatim must leave its lines as they are.
void check_batch_texts(const std::string &output_host, const std::string &installation, const std::string &qvapp,
                       const std::string &arguments) {
  if (!is_set_line_value(output_host) || !is_set_line_value(installation) || !is_set_line_value(qvapp) ||
      !is_quoted_directory(qvapp, TextPlace::batch_file) || !is_argument_text(arguments, TextPlace::batch_file)) {
    invalid_text();
  }
}

}  // namespace

std::string CLauncher::output_host() const {
  std::lock_guard guard(fields_mutex_);
  return output_host_;
}

com::HResult CLauncher::SetQVOutputHost(const std::string &output_host) {
  {
    std::lock_guard guard(fields_mutex_);
    output_host_ = output_host;
  }
  // "QVOUTPUTHOST=" with nothing after it clears the variable, as it does in the system's environment.
  if (output_host.empty()) {
    ServerEnvironment::instance().erase("QVOUTPUTHOST");
  } else {
    ServerEnvironment::instance().set("QVOUTPUTHOST", output_host);
  }
  return com::S_OK;
}

com::HResult CLauncher::rebuild_by_batch(const std::string &caption, const std::string &file, const std::string &text,
                                         int32_t &thread_id) {
  if (!WriteBatchFile(installation(), file, text)) throw com::Error(com::E_FAIL);
  return LaunchProgramEx(caption, file, "", thread_id);
}

com::HResult CLauncher::RebuildConfigTable(const std::string &qvapp, const std::string &arguments, int32_t &thread_id) {
  const std::string host = output_host();
  check_batch_texts(host, installation(), qvapp, arguments);
  return rebuild_by_batch("TblForge", config_table_batch, ConfigTableBatch(host, qvapp, arguments), thread_id);
}

com::HResult CLauncher::RebuildDriverConfigTable(const std::string &qvapp, const std::string &arguments,
                                                 int32_t &thread_id) {
  const std::string host = output_host(), installation = this->installation();
  check_batch_texts(host, installation, qvapp, arguments);
  return rebuild_by_batch("IoBoot", driver_config_table_batch,
                          DriverConfigTableBatch(host, installation, qvapp, arguments), thread_id);
}

com::HResult CLauncher::RebuildPersistenceFiles(const std::string &qvapp, const std::string &arguments,
                                                int32_t &thread_id) {
  return LaunchProgramEx("StowMap", "STOWMAP.EXE", tool_arguments(qvapp, arguments), thread_id);
}

com::HResult CLauncher::RebuildRXL(const std::string &qvapp, const std::string &arguments, int32_t &thread_id) {
  const std::string tool_line = tool_arguments(qvapp, arguments);
  ServerEnvironment &environment = ServerEnvironment::instance();
  // MkRXL inherits INCLUDE and LIB; the server keeps neither once its process exists, or once
  // it is plain that none will.
  struct ClearedAtEnd {
    ServerEnvironment &environment;
    ~ClearedAtEnd() {
      environment.erase("INCLUDE");
      environment.erase("LIB");
    }
  } cleared{environment};
  const std::string compiler = environment.get("QVCOMPILE").value_or("");
  if (!compiler.empty()) {
    environment.set("INCLUDE", compiler + "\\Include;%INCLUDE%;");
    environment.set("LIB", compiler + "\\Lib;%LIB%;");
  }
  std::future<void> created;
  com::HResult result = launch_through_starter("MkRXL", "MKRXL.EXE", tool_line, thread_id, &created);
  if (created.valid()) created.wait();
  return result;
}

}  // namespace launcher
