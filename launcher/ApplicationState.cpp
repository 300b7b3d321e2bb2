// The application-state members: which applications run under the run-time kernel, whether a
// directory is one of them, and the request to stop one.
#include <cstring>

#include "CLauncher.h"
#include "DebugTrace.h"
#include "NormalizePath.h"
#include "com/basic.h"
#include "kernel/qvkernel.h"
#include "qvfs/fs.h"

namespace launcher {
namespace {

constexpr int32_t kernel_text_size = 260;

// The application directory of the calling thread's current instance; empty when it has none.
std::string instance_directory() {
  char directory[kernel_text_size] = {};
  if (qvk_instance_dir(-1, directory, sizeof directory) != 0) return {};
  return directory;
}

// Both directories normalised (each its own text when that fails), compared without regard to
// case.
bool SameQvappPath(const std::string &first, const std::string &second) {
  std::string first_normal, second_normal;
  NormalizePath(first, first_normal);
  NormalizePath(second, second_normal);
  return com::StrComp(first_normal, second_normal, com::Compare::text) == 0;
}

// The path as the launcher reports it: its normal form, or the text itself when it has none.
std::string long_form(const std::string &path) {
  std::string normal;
  NormalizePath(path, normal);
  return normal;
}

// Asks the run-time system of the current instance to stop: a task of its own signals the
// overseer. The registration's failure code, or 0.
int16_t ask_instance_to_stop() {
  char name[kernel_text_size] = {};
  uint8_t record[QVK_INSTANCE_RECORD_SIZE] = {};
  qvk_instance_name(name, sizeof name);
  qvk_instance_record(0, record);
  const char *user_at = reinterpret_cast<const char *>(record) + QVK_RECORD_USER_AT;
  std::string user(user_at,
                   ::strnlen(user_at, std::min<size_t>(kernel_text_size - 1, sizeof record - QVK_RECORD_USER_AT)));
  int16_t id = qvk_register("QvUtilityLauncher", "Quorvane Utility Launcher", name, "SHARED", user.c_str());
  if (id < 0) return id;
  qvk_signal_task(id, "OVERSEER");
  qvk_leave(id);
  return 0;
}

}  // namespace

bool CLauncher::IsQvappRunning(const std::string &qvapp) {
  uint32_t cursor = 0;
  if (qvk_first_instance(&cursor) != 0) return false;
  if (qvapp.empty()) {
    qvk_end_instance();
    return true;
  }
  do {
    bool same = SameQvappPath(instance_directory(), qvapp);
    qvk_end_instance();
    if (same) return true;
  } while (qvk_next_instance(&cursor) == 0);
  return false;
}

com::HResult CLauncher::StopQvapp(const std::string &qvapp) {
  uint32_t cursor = 0;
  if (qvk_first_instance(&cursor) != 0) return com::S_OK;
  do {
    int16_t failure = SameQvappPath(instance_directory(), qvapp) ? ask_instance_to_stop() : 0;
    qvk_end_instance();
    if (failure < 0) {
      DebugTrace("QVUtilityLauncher - failed to get a task-ID, err=%d\n", failure);
      return failure == QVK_E_NO_INSTANCE ? com::S_FALSE : static_cast<com::HResult>(2);
    }
  } while (qvk_next_instance(&cursor) == 0);
  return com::S_OK;
}

std::string CLauncher::GetRunningQvapp() {
  uint32_t cursor = 0;
  if (qvk_first_instance(&cursor) != 0) return {};
  std::string directory = instance_directory();
  qvk_end_instance();
  return long_form(directory);
}

int32_t CLauncher::GetQvappState(const std::string &qvapp) {
  std::string marker;
  if (qvapp.empty() || !qvfs::to_native(qvapp + "\\Qvapp.id", marker)) return -1;
  if (qvfs::file_info(qvfs::resolve_case(marker)).kind != qvfs::Kind::file) return -1;
  return GetRunningQvapp() == long_form(qvapp) ? 1 : 0;
}

}  // namespace launcher
