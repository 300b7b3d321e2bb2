// AdminDataLib: the administrator password, the operators, the verification type and the
// security switch of the application whose directory QvappDir names.
#pragma once

#include <functional>

#include "com/events.h"
#include "com/object.h"
#include "com/support_error_info.h"
#include "files/security_files.h"
#include "interfaces/admin.h"

namespace mgmtkit {

// The object keeps only two directories and a number; the security data stays on disk. Files gives
// a SecurityFiles by value and no member holds one. FilesFor adds the check of the administrator
// password, and Change runs a function on the files after that check and wraps its Result for the
// client.
class CAdminDataLib final
    : public com::Object<CAdminDataLib, qv::IAdminDataLib, com::ISupportErrorInfo, com::IConnectionPointContainer> {
 public:
  CAdminDataLib();

  std::string get_QvappDir() override { return application_dir_; }
  void put_QvappDir(const std::string &dir) override;
  int32_t VerifyAdminPassword(const std::string &a_Password) override;
  int32_t get_Verbose() override { return verbose_; }
  void put_Verbose(int32_t value) override;
  // The only change that hands its answer back as the return value; the others fill a_pRetVal.
  com::Ptr<com::IDispatch> SetAdminPassword(const std::string &a_OldPassword, const std::string &a_NewPassword) override;
  void SetUserPassword(const std::string &a_AdminPassword, const std::string &a_UserName,
                       const std::string &a_UserPassword, com::Ptr<com::IDispatch> &a_pRetVal) override;
  void DecryptUserName(const std::string &a_AdminPassword, const std::string &a_UserName,
                       std::string &a_UserNameOUT) override;
  void DecryptUserPassword(const std::string &a_AdminPassword, const std::string &a_UserName,
                           std::string &a_UserPassword) override;
  void EncryptUserName(const std::string &a_AdminPassword, const std::string &a_UserName,
                       std::string &a_UserNameOUT) override;
  void AddUser(const std::string &a_AdminPassword, const std::string &a_UserName, const std::string &a_UserPassword,
               com::Ptr<com::IDispatch> &a_pRetVal) override;
  void DeleteUser(const std::string &a_AdminPassword, const std::string &a_UserName,
                  com::Ptr<com::IDispatch> &a_pRetVal) override;
  void DecryptClassName(const std::string &a_AdminPassword, const std::string &a_UserName,
                        const std::string &a_ClassName, std::string &a_ClassNameOUT) override;
  void EncryptClassName(const std::string &a_AdminPassword, const std::string &a_UserName,
                        const std::string &a_ClassName, std::string &a_ClassNameOUT) override;
  // In SecurityFiles, 0 stands for the own user list and 1 for the system users, while any other
  // type removes the third line of admin.dat.
  void SetVerificationType(const std::string &a_AdminPassword, int16_t a_VerificationType,
                           com::Ptr<com::IDispatch> &a_pRetVal) override;
  // SecurityFiles answers -1 when the third line is missing, unreadable or holds another text, so
  // the type is signed.
  void GetVerificationType(const std::string &a_AdminPassword, int16_t &a_VerificationType) override;
  // A number here, but SecurityFiles::SetSecurity takes a bool.
  void SetSecurity(const std::string &a_AdminPassword, int32_t a_Enable, com::Ptr<com::IDispatch> &a_pRetVal) override;
  void GetSecurity(const std::string &a_AdminPassword, int32_t &a_Enabled) override;
  std::string get_QorvDir() override { return installation_dir_; }
  void put_QorvDir(const std::string &dir) override;

  com::HResult InterfaceSupportsErrorInfo(const std::string &iid) override;
  com::Ptr<com::IConnectionPoint> FindConnectionPoint(const std::string &iid) override;

 private:
  // The files of the application: E_FAIL without an application directory, for a path that
  // does not fit, or without the cipher's values.
  SecurityFiles Files() const;
  // The files when admin_password is valid; E_FAIL as Files.
  std::optional<SecurityFiles> FilesFor(const std::string &admin_password) const;
  // A change after the administrator password was verified, answered as an AdminRetVal.
  com::Ptr<com::IDispatch> Change(const std::string &admin_password,
                                  const std::function<Result(const SecurityFiles &)> &change) const;

  // May end in a separator or not, as SecurityFilePath adds a missing one. The \admin\operator.dat
  // behind it takes 19 characters, so at most 109 remain for a directory without a final separator
  // under the limit of 128. An empty directory would give a path from the root, \admin\admin.dat,
  // which is why Files has to refuse it.
  std::string application_dir_;
  // Kept apart from application_dir_, which is the one that locates the security files.
  std::string installation_dir_;
  int32_t verbose_ = 0;
};

}  // namespace mgmtkit
