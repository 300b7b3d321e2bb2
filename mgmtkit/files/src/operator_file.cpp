// operator.dat: a pair of lines for each user, the name line under the name key and the
// password line, a block under the key made from the user's name.
#include "files/file_update.h"
#include "files/security_files.h"

namespace mgmtkit {

// Walks the lines in pairs, and the first name that matches decides, even when a later pair has
// the same name. An existing but empty file gives no_such_user, not no_user_file.
FindResult FindUserIn(const LineFile &file, const TextCipher &cipher, const CipherKeys &keys, std::string_view name,
                      std::string_view password) {
  if (!file.exists) return no_user_file;
  const std::vector<Line> &lines = file.lines;
  for (size_t i = 0; i < lines.size(); i += 2) {
    // With three lines, the walk reaches i = 2 and finds no partner. This is tested before the
    // name is deciphered, so a lone last line gives this result whatever name it holds.
    if (i + 1 == lines.size()) return name_without_password;
    std::optional<std::string> stored_name = cipher.DecipherLine(lines[i].text, keys.name);
    // A name line that does not decipher skips its pair and leaves the later users reachable.
    if (!stored_name || !SameText(*stored_name, name)) continue;
    // The key comes from the name as the caller spells it, so UserKey must give one key for all
    // spellings that SameText accepts.
    std::optional<std::string> stored_password = cipher.DecipherKeyedLine(lines[i + 1].text, name);
    return stored_password && SameText(*stored_password, password) ? user_and_password : other_password;
  }
  return no_such_user;
}

FindResult SecurityFiles::FindUser(std::string_view name, std::string_view password) const {
  LineFile file;
  // After a failed read the file is marked as not existing, so the caller gets no_user_file.
  ReadLineFile(operator_path_, file);
  return FindUserIn(file, cipher_, keys_, name, password);
}

std::string SecurityFiles::DecryptUserPassword(std::string_view name) const {
  LineFile file;
  ReadLineFile(operator_path_, file);
  for (size_t i = 0; i + 1 < file.lines.size(); i += 2) {
    std::optional<std::string> stored_name = cipher_.DecipherLine(file.lines[i].text, keys_.name);
    if (!stored_name || !SameText(*stored_name, name)) continue;
    // A password line that does not decipher gives the same empty string as an unknown user.
    return cipher_.DecipherKeyedLine(file.lines[i + 1].text, name).value_or("");
  }
  return {};
}

std::optional<std::string> SecurityFiles::NameLine(std::string_view name) const {
  return cipher_.EncipherLine(name, keys_.name);
}

Result SecurityFiles::AddUser(std::string_view name, std::string_view password) const {
  std::optional<std::string> name_line = NameLine(name);
  if (!name_line) return user_encryption_failed;
  FileUpdate update(operator_path_);
  if (!update.Open()) return operator_temp_file_failed;
  // Looked up under the lock, so that two clients adding one name make one user.
  FindResult found = FindUserIn(update.old_file(), cipher_, keys_, name, password);
  // A missing file passes this test, and the Commit below then creates it with the first user.
  if (found == other_password || found == user_and_password) return duplicate_user;
  const std::vector<Line> &old = update.old_file().lines;
  // Pairs go by position: after three old lines, the new name would be line four and be read as
  // the password of line three.
  if (old.size() % 2 != 0) return user_password_write_failed;
  for (const Line &line : old) update.Copy(line);
  update.Add(*name_line);
  update.Add(cipher_.EncipherBlock(password, name));
  return update.Commit() ? changed : user_password_write_failed;
}

Result SecurityFiles::SetUserPassword(std::string_view name, std::string_view password) const {
  std::optional<std::string> name_line = NameLine(name);
  if (!name_line) return user_encryption_failed;
  FileUpdate update(operator_path_);
  if (!update.Open()) return user_password_encryption_failed;
  const std::vector<Line> &old = update.old_file().lines;
  bool replaced = false;
  for (size_t i = 0; i < old.size(); i += 2) {
    update.Copy(old[i]);
    if (i + 1 == old.size()) break;
    // Compares enciphered lines, not names, so nothing is deciphered here. Only the first match is
    // replaced; later pairs with the same name line are copied unchanged.
    if (!replaced && SameText(old[i].text, *name_line)) {
      update.Add(cipher_.EncipherBlock(password, name));
      replaced = true;
    } else {
      update.Copy(old[i + 1]);
    }
  }
  // Returning without Commit lets the destructor remove the temporary file, and the old file
  // stays.
  if (!replaced) return user_not_found;
  return update.Commit() ? changed : user_password_write_failed;
}

Result SecurityFiles::DeleteUser(std::string_view name) const {
  std::optional<std::string> name_line = NameLine(name);
  if (!name_line) return user_encryption_failed;
  FileUpdate update(operator_path_);
  if (!update.Open()) return operator_temp_file_failed;
  const std::vector<Line> &old = update.old_file().lines;
  Result failure = update.old_file().exists ? changed : user_file_missing;
  bool matched = false;
  for (size_t i = 0; i < old.size(); i += 2) {
    if (i + 1 == old.size()) {
      // A lone last line blocks the deletion even if the user was found before it, because the
      // rewrite would not carry that line over.
      failure = user_password_read_failed;
      break;
    }
    if (SameText(old[i].text, *name_line)) {
      // The walk goes on after a match, so every pair with this name line is dropped.
      matched = true;
      continue;
    }
    update.Copy(old[i]);
    update.Copy(old[i + 1]);
  }
  // Set last: an unknown name is what the caller hears, whatever else went wrong.
  if (!matched) return user_not_found;
  if (failure != changed) return failure;
  return update.Commit() ? changed : user_password_write_failed;
}

}  // namespace mgmtkit
