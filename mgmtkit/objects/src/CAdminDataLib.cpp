/*
 * Verifies the administrator password and reads or changes the security files for COM clients.
 * Files builds a fresh SecurityFiles from the application directory and the cipher values on each
 * call, and FilesFor puts the password check in front of it. Changes go through Change, which
 * answers with an AdminRetVal; the decrypt, encrypt and get members fill an output argument that
 * keeps its preset value when the password is wrong. put_QvappDir has to come first, since Files
 * raises E_FAIL while the directory is empty.
 */
#include "objects/CAdminDataLib.h"

#include <cstdlib>

#include "com/create.h"
#include "objects/admin_classes.h"
#include "result_texts.h"
#include "settings/settings.h"

namespace mgmtkit {
namespace {

constexpr const char *source = "AdminDataLib";

[[noreturn]] void fail(std::string description) {
  throw com::Error(com::error_number(com::E_FAIL), source, std::move(description));
}

// A missing key and any text other than exactly "ON" both read as 0, so an object can be made
// where the key does not exist.
int32_t stored_verbose() {
  settings::Key key;
  if (settings::open_key(settings::Scope::machine, verbose_key, key) != settings::Status::ok) return 0;
  return key.value("@") == "ON" ? 1 : 0;
}

}  // namespace

CAdminDataLib::CAdminDataLib() : verbose_(stored_verbose()) {}

void CAdminDataLib::put_QvappDir(const std::string &dir) {
  application_dir_ = dir;
  // The 1 overwrites an existing QVAPP. The variable belongs to the whole process, so with two
  // objects it holds the directory set last, while each object works with its own
  // application_dir_.
  setenv("QVAPP", dir.c_str(), 1);
}

void CAdminDataLib::put_QorvDir(const std::string &dir) {
  installation_dir_ = dir;
  setenv("QORV", dir.c_str(), 1);
}

void CAdminDataLib::put_Verbose(int32_t value) {
  // Any nonzero value is kept as 1. The member is set before the key is tried, so it holds the new
  // value even when the call ends in E_FAIL.
  verbose_ = value != 0 ? 1 : 0;
  // Only an existing key is written: an installation that has none keeps having none.
  settings::Key key;
  if (settings::open_key(settings::Scope::machine, verbose_key, key) != settings::Status::ok) {
    fail(std::string("The settings key ") + verbose_key + " cannot be opened");
  }
  settings::Changes changes;
  changes.set_value(verbose_key, "@", value != 0 ? "ON" : "OFF");
  if (settings::apply(settings::Scope::machine, changes) != settings::Status::ok) {
    fail(std::string("The settings key ") + verbose_key + " cannot be written");
  }
}

SecurityFiles CAdminDataLib::Files() const {
  if (application_dir_.empty()) fail("The application directory is not set");
  std::string admin, operators;
  // Both paths have to fit, even for a call that needs only one of the files.
  if (!SecurityFilePath(application_dir_, "admin.dat", admin) ||
      !SecurityFilePath(application_dir_, "operator.dat", operators)) {
    fail("The path of the security files is longer than 128 characters");
  }
  std::string error;
  // Loading on each call means that changed cipher settings count from the next call on. The error
  // text becomes the description the client sees.
  std::optional<CipherValues> values = LoadCipherValues(error);
  if (!values) fail(error);
  return SecurityFiles(*values, std::move(admin), std::move(operators));
}

std::optional<SecurityFiles> CAdminDataLib::FilesFor(const std::string &admin_password) const {
  // Files raises its own errors for a missing directory, a long path or missing cipher values,
  // which leaves nullopt with one meaning: the password did not verify.
  SecurityFiles files = Files();
  if (!files.VerifyAdminPassword(admin_password)) return std::nullopt;
  return files;
}

int32_t CAdminDataLib::VerifyAdminPassword(const std::string &a_Password) {
  return Files().VerifyAdminPassword(a_Password) ? 1 : 0;
}

com::Ptr<com::IDispatch> CAdminDataLib::Change(const std::string &admin_password,
                                               const std::function<Result(const SecurityFiles &)> &change) const {
  // The result object is made before the files are touched. If AdminRetVal cannot be created, the
  // call fails here with nothing changed, instead of after a change it could no longer report.
  com::Ptr<qv::IAdminRetVal> result = com::create<qv::IAdminRetVal>(admin_ret_val_clsid);
  result->SetSuccess();
  std::optional<SecurityFiles> files = FilesFor(admin_password);
  Result outcome = files ? change(*files) : invalid_admin_password;
  // For a wrong password the outcome is invalid_admin_password, so the client gets the value -1,
  // the text "Invalid administrator password" and the flag 0. With changed, the answer stays as
  // SetSuccess filled it: 1, "Success" and 1.
  if (outcome != changed) result->SetFailure(com::Variant(static_cast<int32_t>(outcome)), std::string(ResultText(outcome)));
  com::Ptr<com::IDispatch> answer = com::query<com::IDispatch>(result);
  if (!answer) throw com::Error(com::error_number(com::E_NOINTERFACE), source, "AdminRetVal gives no IDispatch");
  return answer;
}

com::Ptr<com::IDispatch> CAdminDataLib::SetAdminPassword(const std::string &a_OldPassword,
                                                         const std::string &a_NewPassword) {
  // Capturing by reference works because Change runs the function before it returns and does not
  // keep it.
  return Change(a_OldPassword, [&](const SecurityFiles &files) { return files.SetAdminPassword(a_NewPassword); });
}

void CAdminDataLib::SetUserPassword(const std::string &a_AdminPassword, const std::string &a_UserName,
                                    const std::string &a_UserPassword, com::Ptr<com::IDispatch> &a_pRetVal) {
  // The output is assigned only once Change returns, so a raised error leaves the caller's pointer
  // as it was.
  a_pRetVal = Change(a_AdminPassword,
                     [&](const SecurityFiles &files) { return files.SetUserPassword(a_UserName, a_UserPassword); });
}

void CAdminDataLib::AddUser(const std::string &a_AdminPassword, const std::string &a_UserName,
                            const std::string &a_UserPassword, com::Ptr<com::IDispatch> &a_pRetVal) {
  a_pRetVal = Change(a_AdminPassword, [&](const SecurityFiles &files) { return files.AddUser(a_UserName, a_UserPassword); });
}

void CAdminDataLib::DeleteUser(const std::string &a_AdminPassword, const std::string &a_UserName,
                               com::Ptr<com::IDispatch> &a_pRetVal) {
  a_pRetVal = Change(a_AdminPassword, [&](const SecurityFiles &files) { return files.DeleteUser(a_UserName); });
}

void CAdminDataLib::SetVerificationType(const std::string &a_AdminPassword, int16_t a_VerificationType,
                                        com::Ptr<com::IDispatch> &a_pRetVal) {
  a_pRetVal = Change(a_AdminPassword,
                     [&](const SecurityFiles &files) { return files.SetVerificationType(a_VerificationType); });
}

void CAdminDataLib::SetSecurity(const std::string &a_AdminPassword, int32_t a_Enable,
                                com::Ptr<com::IDispatch> &a_pRetVal) {
  // Any nonzero a_Enable switches security on; 7 counts the same as 1.
  a_pRetVal = Change(a_AdminPassword, [&](const SecurityFiles &files) { return files.SetSecurity(a_Enable != 0); });
}

void CAdminDataLib::DecryptUserName(const std::string &a_AdminPassword, const std::string &a_UserName,
                                    std::string &a_UserNameOUT) {
  // Clearing first makes the answer empty for a wrong password and for a raised error alike. A
  // line that cannot be deciphered gives the same empty text, so the caller cannot tell these
  // cases apart by the output.
  a_UserNameOUT.clear();
  if (std::optional<SecurityFiles> files = FilesFor(a_AdminPassword)) {
    a_UserNameOUT = files->cipher().DecipherLine(a_UserName, files->keys().name).value_or("");
  }
}

void CAdminDataLib::DecryptUserPassword(const std::string &a_AdminPassword, const std::string &a_UserName,
                                        std::string &a_UserPassword) {
  a_UserPassword.clear();
  if (std::optional<SecurityFiles> files = FilesFor(a_AdminPassword)) a_UserPassword = files->DecryptUserPassword(a_UserName);
}

void CAdminDataLib::EncryptUserName(const std::string &a_AdminPassword, const std::string &a_UserName,
                                    std::string &a_UserNameOUT) {
  a_UserNameOUT.clear();
  if (std::optional<SecurityFiles> files = FilesFor(a_AdminPassword)) a_UserNameOUT = files->NameLine(a_UserName).value_or("");
}

void CAdminDataLib::DecryptClassName(const std::string &a_AdminPassword, const std::string &a_UserName,
                                     const std::string &a_ClassName, std::string &a_ClassNameOUT) {
  a_ClassNameOUT.clear();
  if (std::optional<SecurityFiles> files = FilesFor(a_AdminPassword)) {
    // The user name is the key here, so a class name deciphers only with the name it was
    // enciphered under. DecryptUserName uses the shared name key instead.
    a_ClassNameOUT = files->cipher().DecipherKeyedLine(a_ClassName, a_UserName).value_or("");
  }
}

void CAdminDataLib::EncryptClassName(const std::string &a_AdminPassword, const std::string &a_UserName,
                                     const std::string &a_ClassName, std::string &a_ClassNameOUT) {
  a_ClassNameOUT.clear();
  if (std::optional<SecurityFiles> files = FilesFor(a_AdminPassword)) {
    a_ClassNameOUT = files->cipher().EncipherBlock(a_ClassName, a_UserName);
  }
}

void CAdminDataLib::GetVerificationType(const std::string &a_AdminPassword, int16_t &a_VerificationType) {
  // Set before FilesFor, which may raise, so -1 stands for a wrong password as well as for a
  // failed call.
  a_VerificationType = -1;
  if (std::optional<SecurityFiles> files = FilesFor(a_AdminPassword)) a_VerificationType = files->GetVerificationType();
}

void CAdminDataLib::GetSecurity(const std::string &a_AdminPassword, int32_t &a_Enabled) {
  // The preset is enabled: a caller who gives a wrong password is told that security is on,
  // whatever the file says.
  a_Enabled = 1;
  if (std::optional<SecurityFiles> files = FilesFor(a_AdminPassword)) a_Enabled = files->GetSecurity();
}

com::HResult CAdminDataLib::InterfaceSupportsErrorInfo(const std::string &iid) {
  return com::supports_error_info({qv::IAdminDataLib::iid}, iid);
}

com::Ptr<com::IConnectionPoint> CAdminDataLib::FindConnectionPoint(const std::string &) {
  // The library fires no events: the container is there for clients that look for one.
  com::raise(com::error_number(com::CONNECT_E_NOCONNECTION), source);
}

const com::ClassInfo admin_data_lib_class{
    {.clsid = com::Guid::of("{BA2CB938-C99F-11D1-AF87-00C04FD8E2D5}"),
     .description = "Haldrex Quorvane AdminDataLib Class",
     .progid = "Pellory.AdminDataLib.1",
     .version_independent_progid = "Pellory.AdminDataLib",
     .typelib = mgmtkit_typelib},
    &com::create_object<CAdminDataLib>};

}  // namespace mgmtkit
