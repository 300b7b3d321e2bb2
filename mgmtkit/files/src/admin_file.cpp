// admin.dat: line 1 the administrator password, line 2 the security switch, line 3 the
// verification type, each under a key of its own.
#include "files/file_update.h"
#include "files/security_files.h"

namespace mgmtkit {
namespace {

// The read status is dropped on purpose of the getters' defaults: a missing or unreadable file
// comes back with no lines, so AdminLine finds nothing in it.
LineFile read_file(const std::string &path) {
  LineFile file;
  ReadLineFile(path, file);
  return file;
}

// Opens a change that keeps lines of the old file, which must be there with at least
// `needed` lines.
Result open_kept_lines(FileUpdate &update, size_t needed, Result too_short) {
  // Here changed only means that the caller may go on; nothing has been written yet. Open also
  // succeeds without an old file, which is why its existence is tested apart.
  if (!update.Open()) return admin_temp_file_failed;
  if (!update.old_file().exists) return admin_file_missing;
  return update.old_file().lines.size() < needed ? too_short : changed;
}

}  // namespace

// A line that is not there and one that does not decipher give the same empty answer.
std::optional<std::string> SecurityFiles::AdminLine(const LineFile &file, size_t index, std::string_view key) const {
  if (file.lines.size() <= index) return std::nullopt;
  return cipher_.DecipherLine(file.lines[index].text, key);
}

bool SecurityFiles::VerifyAdminPassword(std::string_view password) const {
  std::optional<std::string> stored = AdminLine(read_file(admin_path_), 0, keys_.admin);
  return stored && SameText(*stored, password);
}

int32_t SecurityFiles::GetSecurity() const {
  std::optional<std::string> stored = AdminLine(read_file(admin_path_), 1, keys_.security);
  // Only the exact disabled text, in any case, gives 0; a missing file, a short file or an
  // unreadable line counts as enabled.
  return stored && SameText(*stored, security_disabled) ? 0 : 1;
}

int16_t SecurityFiles::GetVerificationType() const {
  std::optional<std::string> stored = AdminLine(read_file(admin_path_), 2, keys_.verification);
  if (stored && SameText(*stored, own_user_list)) return 0;
  if (stored && SameText(*stored, system_users)) return 1;
  return -1;
}

Result SecurityFiles::SetAdminPassword(std::string_view password) const {
  // Enciphering comes before Open, so a password that is too long is refused without taking the
  // lock or making a temporary file.
  std::optional<std::string> first = cipher_.EncipherLine(password, keys_.admin);
  if (!first) return admin_password_encryption_failed;
  FileUpdate update(admin_path_);
  if (!update.Open()) return admin_temp_file_failed;
  // Unlike the other two changes, this one accepts a missing or short file and fills it up: a file
  // of one line gets the new password, security enabled and the own user list. Lines after the
  // third are not carried over.
  const std::vector<Line> &old = update.old_file().lines;
  update.Add(*first);
  if (old.size() > 1) {
    update.Copy(old[1]);
  } else {
    // value() relies on the fixed text fitting the cipher's text limit; it would throw otherwise.
    update.Add(cipher_.EncipherLine(security_enabled, keys_.security).value());
  }
  if (old.size() > 2) {
    update.Copy(old[2]);
  } else {
    update.Add(cipher_.EncipherLine(own_user_list, keys_.verification).value());
  }
  return update.Commit() ? changed : admin_write_failed;
}

Result SecurityFiles::SetVerificationType(int16_t type) const {
  std::optional<std::string> third;
  if (type == 0 || type == 1) {
    third = cipher_.EncipherLine(type == 0 ? own_user_list : system_users, keys_.verification);
    if (!third) return verification_encryption_failed;
  }
  FileUpdate update(admin_path_);
  // Two lines are enough, since the third is replaced or left out.
  if (Result opened = open_kept_lines(update, 2, verification_read_failed); opened != changed) return opened;
  const std::vector<Line> &old = update.old_file().lines;
  update.Copy(old[0]);
  update.Copy(old[1]);
  if (third) update.Add(*third);
  return update.Commit() ? changed : verification_write_failed;
}

Result SecurityFiles::SetSecurity(bool enable) const {
  std::optional<std::string> second = cipher_.EncipherLine(enable ? security_enabled : security_disabled, keys_.security);
  if (!second) return security_encryption_failed;
  FileUpdate update(admin_path_);
  // The third line is copied, so it has to exist. A file that SetVerificationType left with two
  // lines gives security_read_failed here until a third line is written again.
  if (Result opened = open_kept_lines(update, 3, security_read_failed); opened != changed) return opened;
  const std::vector<Line> &old = update.old_file().lines;
  update.Copy(old[0]);
  update.Add(*second);
  update.Copy(old[2]);
  return update.Commit() ? changed : security_write_failed;
}

}  // namespace mgmtkit
