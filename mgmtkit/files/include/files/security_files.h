// The two security files of an application and their changes: admin.dat (the administrator
// password, the security switch, the verification type) and operator.dat (a name line and a
// password line for each user, in the order they were added). Each call reads or rewrites its
// whole file; nothing is kept between calls.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "cipher/cipher_values.h"
#include "cipher/text_cipher.h"
#include "files/line_file.h"

namespace mgmtkit {

// The outcome of a change; the failures carry the values their clients know them by.
enum Result : int32_t {
  changed = 0,
  invalid_admin_password = -1,
  admin_password_encryption_failed = -2,
  admin_temp_file_failed = -3,
  admin_write_failed = -4,
  user_password_encryption_failed = -5,
  user_not_found = -6,
  user_password_write_failed = -7,
  user_password_read_failed = -8,
  user_file_missing = -9,
  user_encryption_failed = -11,
  operator_temp_file_failed = -12,
  duplicate_user = -13,
  verification_encryption_failed = -14,
  admin_file_missing = -15,
  verification_read_failed = -16,
  verification_write_failed = -17,
  security_encryption_failed = -18,
  security_read_failed = -19,
  security_write_failed = -20,
};

// What FindUser finds.
enum FindResult : int32_t {
  no_user_file = 0,
  name_without_password = 1,
  other_password = 2,
  no_such_user = 3,
  user_and_password = 4,
};

// The longest path of a security file, in its Windows form.
inline constexpr size_t path_limit = 128;

// The native path of admin\<file_name> under the application directory (a directory given in
// either form); false when its Windows form is longer than 128 characters or has no native one.
bool SecurityFilePath(const std::string &application_dir, std::string_view file_name, std::string &native);

// The plain texts of admin.dat's second and third lines.
inline constexpr std::string_view security_enabled = "ENABLE QV SECURITY";
inline constexpr std::string_view security_disabled = "DISABLE QV SECURITY";
inline constexpr std::string_view own_user_list = "Quorvane Security Enabled";
inline constexpr std::string_view system_users = "System Security Enabled";

class SecurityFiles {
 public:
  SecurityFiles(const CipherValues &values, std::string admin_path, std::string operator_path)
      : cipher_(values.tables), keys_(values.keys), admin_path_(std::move(admin_path)),
        operator_path_(std::move(operator_path)) {}

  const TextCipher &cipher() const { return cipher_; }
  const CipherKeys &keys() const { return keys_; }

  // ---- admin.dat ----
  // Whether the first line deciphers to password, in any case; false without a readable line.
  bool VerifyAdminPassword(std::string_view password) const;
  // 0 when the second line says security is disabled, else 1.
  int32_t GetSecurity() const;
  // 0 (own user list) or 1 (system users) from the third line, else -1.
  int16_t GetVerificationType() const;
  Result SetAdminPassword(std::string_view password) const;
  // A type other than 0 and 1 leaves the file without its third line.
  Result SetVerificationType(int16_t type) const;
  Result SetSecurity(bool enable) const;

  // ---- operator.dat ----
  FindResult FindUser(std::string_view name, std::string_view password) const;
  // The stored (upper-case) password of the first user of that name in any case; empty when
  // there is none.
  std::string DecryptUserPassword(std::string_view name) const;
  Result AddUser(std::string_view name, std::string_view password) const;
  // Only a name line made from the same spelling matches, in these two.
  Result SetUserPassword(std::string_view name, std::string_view password) const;
  Result DeleteUser(std::string_view name) const;

  // A user's name line without its line end; nothing for a name longer than a line holds.
  std::optional<std::string> NameLine(std::string_view name) const;

 private:
  std::optional<std::string> AdminLine(const LineFile &file, size_t index, std::string_view key) const;

  TextCipher cipher_;
  CipherKeys keys_;
  std::string admin_path_;
  std::string operator_path_;
};

// FindUser over lines already read.
FindResult FindUserIn(const LineFile &file, const TextCipher &cipher, const CipherKeys &keys, std::string_view name,
                      std::string_view password);

}  // namespace mgmtkit
