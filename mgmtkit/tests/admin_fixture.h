// An application directory with an admin folder, an AdminDataLib on it, and security files
// written with the cipher itself.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "cipher/cipher_values.h"
#include "com/testing/com_environment.h"
#include "files/security_files.h"
#include "interfaces/admin.h"
#include "objects/CAdminDataLib.h"
#include "temp_dir.h"

namespace mgmtkit::testing {

// What an AdminRetVal says.
struct Outcome {
  int32_t value = 0;
  std::string description;
  // The default -1 is neither of the flags that AdminRetVal sets, so an Outcome that was not
  // filled equals no real answer.
  int32_t success = -1;
  com::VarType type = com::VarType::Empty;

  // The comparison covers type as well, so the right number in a Variant of another type does not
  // pass.
  bool operator==(const Outcome &) const = default;
};

inline std::ostream &operator<<(std::ostream &out, const Outcome &o) {
  // The type is not printed: two Outcomes that differ only there look alike in a failure message.
  return out << "{" << o.value << ", \"" << o.description << "\", success " << o.success << "}";
}

// The failure an AdminRetVal reports, with its value a Long.
inline Outcome failure(int32_t value, std::string description) {
  return Outcome{value, std::move(description), 0, com::VarType::Long};
}
inline const Outcome success{1, "Success", 1, com::VarType::Long};

inline Outcome outcome_of(const com::Ptr<com::IDispatch> &result) {
  com::Ptr<qv::IAdminRetVal> ret = com::query<qv::IAdminRetVal>(result);
  if (!ret) return Outcome{0, "<no AdminRetVal>", -1};
  com::Variant value = ret->get_Value();
  // The type is tested before the conversion, so a value that is not a Long shows as -9999 instead
  // of being converted to a number that might match.
  return Outcome{value.type() == com::VarType::Long ? com::CLng(value) : -9999, ret->get_Description(),
                 ret->get_Success(), value.type()};
}

// The number of the error a call raises, 0 when it raises none.
template <class Call>
int32_t error_of(Call &&call) {
  // Only com::Error becomes a number; any other exception passes through and fails the test.
  try {
    call();
  } catch (const com::Error &error) {
    return error.number();
  }
  return 0;
}

// Gives each test its own directory, cipher and library object. The ComTest base is constructed
// before the members, so lib_ is made inside the COM environment. The constructor then loads the
// cipher values and points lib_ at the directory, but writes no security file: each test chooses
// its own.
class AdminFixture : public com::testing::ComTest {
 protected:
  static constexpr const char *password = "Secret";

  AdminFixture() {
    app_.mkdir("admin");
    std::string error;
    std::optional<CipherValues> loaded = LoadCipherValues(error);
    // A fatal assertion cannot be used in a constructor, so a failed load is recorded here and the
    // setup goes on with empty values.
    EXPECT_TRUE(loaded) << error;
    values_ = loaded.value_or(CipherValues{});
    cipher_ = TextCipher(values_.tables);
    lib_->put_QvappDir(app_.path());
  }

  std::string line(std::string_view text, std::string_view key) const {
    // The value() call throws when the text cannot be enciphered, so callers pass only texts that
    // fit a line.
    return cipher_.EncipherLine(text, key).value() + "\r\n";
  }
  // The file's three lines are the password, the security switch and the verification type, in
  // this order and each under its own key.
  std::string admin_text(std::string_view admin_password = password, std::string_view security = security_enabled,
                         std::string_view verification = own_user_list) const {
    return line(admin_password, values_.keys.admin) + line(security, values_.keys.security) +
           line(verification, values_.keys.verification);
  }
  void write_admin(const std::string &text) const { app_.write("admin/admin.dat", text); }
  std::string pair(std::string_view name, std::string_view user_password) const {
    // A user takes two lines: the name under the shared name key, then the password as a block
    // under the name itself. The same password therefore depends on the user it belongs to.
    return line(name, values_.keys.name) + cipher_.EncipherBlock(user_password, name) + "\r\n";
  }
  void write_users(const std::vector<std::pair<std::string, std::string>> &users) const {
    std::string text;
    for (const auto &[name, user_password] : users) text += pair(name, user_password);
    app_.write("admin/operator.dat", text);
  }
  std::string admin_file() const { return app_.read("admin/admin.dat"); }
  std::string operator_file() const { return app_.read("admin/operator.dat"); }

  // The users operator.dat lists, in its order, by their deciphered name lines.
  std::vector<std::string> users() const {
    std::vector<std::string> names;
    std::vector<Line> lines = SplitLines(operator_file());
    for (size_t i = 0; i < lines.size(); i += 2) {
      names.push_back(cipher_.DecipherLine(lines[i].text, values_.keys.name).value_or("<unreadable>"));
    }
    return names;
  }

  // In these helpers the administrator password comes last and has a default, whereas the library
  // takes it first.
  Outcome add_user(const std::string &name, const std::string &user_password, const std::string &admin = password) {
    com::Ptr<com::IDispatch> result;
    lib_->AddUser(admin, name, user_password, result);
    return outcome_of(result);
  }
  Outcome delete_user(const std::string &name, const std::string &admin = password) {
    com::Ptr<com::IDispatch> result;
    lib_->DeleteUser(admin, name, result);
    return outcome_of(result);
  }
  Outcome set_user_password(const std::string &name, const std::string &user_password,
                            const std::string &admin = password) {
    com::Ptr<com::IDispatch> result;
    lib_->SetUserPassword(admin, name, user_password, result);
    return outcome_of(result);
  }
  Outcome set_verification_type(int16_t type, const std::string &admin = password) {
    com::Ptr<com::IDispatch> result;
    lib_->SetVerificationType(admin, type, result);
    return outcome_of(result);
  }
  Outcome set_security(int32_t enable, const std::string &admin = password) {
    com::Ptr<com::IDispatch> result;
    lib_->SetSecurity(admin, enable, result);
    return outcome_of(result);
  }
  std::string user_password(const std::string &name, const std::string &admin = password) {
    // This text reaches the test only if the library leaves its output argument unwritten, which
    // sets that case apart from an empty answer.
    std::string answer = "<untouched>";
    lib_->DecryptUserPassword(admin, name, answer);
    return answer;
  }
  int16_t verification_type(const std::string &admin = password) {
    // 99 is no answer the tests expect, so an unwritten output shows up; security does the same.
    int16_t type = 99;
    lib_->GetVerificationType(admin, type);
    return type;
  }
  int32_t security(const std::string &admin = password) {
    int32_t enabled = 99;
    lib_->GetSecurity(admin, enabled);
    return enabled;
  }

  TempDir app_;
  CipherValues values_;
  // Built on empty tables only so that the member exists; the constructor replaces it once the
  // values are loaded.
  TextCipher cipher_{CipherTables{}};
  com::Ptr<CAdminDataLib> lib_ = com::make<CAdminDataLib>();
};

}  // namespace mgmtkit::testing
