/*
 * Maps each outcome of a change to the fixed English text that clients read as the description of
 * an AdminRetVal. The views point at string literals, so they stay valid for the whole run.
 */
#include "result_texts.h"

namespace mgmtkit {

std::string_view ResultText(Result result) {
  switch (result) {
    // Change does not ask for this text, because SetSuccess writes its own "Success"; the two
    // literals have to be altered together.
    case changed: return "Success";
    case invalid_admin_password: return "Invalid administrator password";
    case admin_password_encryption_failed: return "Administrator password encryption failed";
    case admin_temp_file_failed: return "Unable to create temp admin file";
    case admin_write_failed: return "Admin.dat - end of file";
    case user_password_encryption_failed: return "User password encryption failed";
    case user_not_found: return "User not found";
    case user_password_write_failed: return "Can't write user password to file";
    case user_password_read_failed: return "Can't read user password from file";
    case user_file_missing: return "Can't open user file";
    case user_encryption_failed: return "User encryption failed";
    case operator_temp_file_failed: return "Unable to create temp operator file";
    case duplicate_user: return "Duplicate user";
    case verification_encryption_failed: return "Verification type encryption failed";
    case admin_file_missing: return "Can't open administrator file";
    case verification_read_failed: return "Can't read verification type from file";
    case verification_write_failed: return "Can't write verification type to file";
    case security_encryption_failed: return "Security encryption failed";
    case security_read_failed: return "Can't read security from file";
    case security_write_failed: return "Can't write security to file";
  }
  // Reached only by a number outside the cases. Without a default label, a compiler that checks
  // switches over enumerations can point out a new Result that has no text.
  return "";
}

}  // namespace mgmtkit
