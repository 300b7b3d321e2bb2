// The security administration library: AdminDataLib keeps an application's administrator
// password, its operators, the verification type and the security switch; its changing members
// answer an AdminRetVal with the outcome. Every member that needs the security files raises
// E_FAIL (with a description) before the application directory is set.
#pragma once

#include <cstdint>
#include <string>

#include "com/member_table.h"

namespace qv {

class IAdminDataLib : public com::IDispatch {
 public:
  QV_COM_INTERFACE("{BA2CB937-C99F-11D1-AF87-00C04FD8E2D5}")
  virtual std::string get_QvappDir() = 0;
  // Also puts QVAPP into the process environment.
  virtual void put_QvappDir(const std::string &dir) = 0;
  // 1 when the password is the administrator password (in any case), else 0.
  virtual int32_t VerifyAdminPassword(const std::string &a_Password) = 0;
  virtual int32_t get_Verbose() = 0;
  virtual void put_Verbose(int32_t value) = 0;
  virtual com::Ptr<com::IDispatch> SetAdminPassword(const std::string &a_OldPassword,
                                                    const std::string &a_NewPassword) = 0;
  virtual void SetUserPassword(const std::string &a_AdminPassword, const std::string &a_UserName,
                               const std::string &a_UserPassword, com::Ptr<com::IDispatch> &a_pRetVal) = 0;
  virtual void DecryptUserName(const std::string &a_AdminPassword, const std::string &a_UserName,
                               std::string &a_UserNameOUT) = 0;
  virtual void DecryptUserPassword(const std::string &a_AdminPassword, const std::string &a_UserName,
                                   std::string &a_UserPassword) = 0;
  virtual void EncryptUserName(const std::string &a_AdminPassword, const std::string &a_UserName,
                               std::string &a_UserNameOUT) = 0;
  virtual void AddUser(const std::string &a_AdminPassword, const std::string &a_UserName,
                       const std::string &a_UserPassword, com::Ptr<com::IDispatch> &a_pRetVal) = 0;
  virtual void DeleteUser(const std::string &a_AdminPassword, const std::string &a_UserName,
                          com::Ptr<com::IDispatch> &a_pRetVal) = 0;
  virtual void DecryptClassName(const std::string &a_AdminPassword, const std::string &a_UserName,
                                const std::string &a_ClassName, std::string &a_ClassNameOUT) = 0;
  virtual void EncryptClassName(const std::string &a_AdminPassword, const std::string &a_UserName,
                                const std::string &a_ClassName, std::string &a_ClassNameOUT) = 0;
  virtual void SetVerificationType(const std::string &a_AdminPassword, int16_t a_VerificationType,
                                   com::Ptr<com::IDispatch> &a_pRetVal) = 0;
  virtual void GetVerificationType(const std::string &a_AdminPassword, int16_t &a_VerificationType) = 0;
  virtual void SetSecurity(const std::string &a_AdminPassword, int32_t a_Enable,
                           com::Ptr<com::IDispatch> &a_pRetVal) = 0;
  virtual void GetSecurity(const std::string &a_AdminPassword, int32_t &a_Enabled) = 0;
  virtual std::string get_QorvDir() = 0;
  // Also puts QORV into the process environment.
  virtual void put_QorvDir(const std::string &dir) = 0;
};

// The outcome of a change: Success 1 with Description "Success" and Value 1 (a Long), or
// Success 0 with the failure's value and text.
class IAdminRetVal : public com::IDispatch {
 public:
  QV_COM_INTERFACE("{9AFDD574-E389-11D1-AFAE-00C04FD8E2D5}")
  virtual std::string get_Description() = 0;
  virtual void put_Description(const std::string &text) = 0;
  virtual com::Variant get_Value() = 0;
  virtual void put_Value(const com::Variant &value) = 0;
  virtual int32_t get_Success() = 0;
  virtual void put_Success(int32_t value) = 0;
  virtual void SetFailure(const com::Variant &a_Value, const std::string &a_Description) = 0;
  virtual void SetSuccess() = 0;
};

}  // namespace qv
