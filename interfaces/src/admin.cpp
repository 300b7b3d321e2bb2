/*
 * Binds the members of IAdminDataLib and IAdminRetVal to the numbers by which COM callers can
 * address them. Both tables are pure data: no call runs through this code, and the members' bodies
 * are not defined here. A property takes two entries, one to read and one to write, under a single
 * number, so a number alone does not tell the two apart.
 */
#include "interfaces/admin.h"

namespace qv {

// Numbers start at 5 and skip 6 to 8. QvappDir answers to 5 for both reading and writing, as
// Verbose does to 10 and QorvDir to 24. Renumbering an entry would send callers that hold the old
// number elsewhere.
QV_COM_TABLE(IAdminDataLib,
             QV_COM_GET(IAdminDataLib, QvappDir, 5),
             QV_COM_LET(IAdminDataLib, QvappDir, 5),
             QV_COM_METHOD(IAdminDataLib, VerifyAdminPassword, 9),
             QV_COM_GET(IAdminDataLib, Verbose, 10),
             QV_COM_LET(IAdminDataLib, Verbose, 10),
             QV_COM_METHOD(IAdminDataLib, SetAdminPassword, 11),
             QV_COM_METHOD(IAdminDataLib, SetUserPassword, 12),
             QV_COM_METHOD(IAdminDataLib, DecryptUserName, 13),
             QV_COM_METHOD(IAdminDataLib, DecryptUserPassword, 14),
             QV_COM_METHOD(IAdminDataLib, EncryptUserName, 15),
             QV_COM_METHOD(IAdminDataLib, AddUser, 16),
             QV_COM_METHOD(IAdminDataLib, DeleteUser, 17),
             QV_COM_METHOD(IAdminDataLib, DecryptClassName, 18),
             QV_COM_METHOD(IAdminDataLib, EncryptClassName, 19),
             QV_COM_METHOD(IAdminDataLib, SetVerificationType, 20),
             QV_COM_METHOD(IAdminDataLib, GetVerificationType, 21),
             QV_COM_METHOD(IAdminDataLib, SetSecurity, 22),
             QV_COM_METHOD(IAdminDataLib, GetSecurity, 23),
             QV_COM_GET(IAdminDataLib, QorvDir, 24),
             QV_COM_LET(IAdminDataLib, QorvDir, 24))

QV_COM_TABLE(IAdminRetVal,
             QV_COM_GET(IAdminRetVal, Description, 1),
             QV_COM_LET(IAdminRetVal, Description, 1),
             QV_COM_GET(IAdminRetVal, Value, 2),
             QV_COM_LET(IAdminRetVal, Value, 2),
             QV_COM_GET(IAdminRetVal, Success, 3),
             QV_COM_LET(IAdminRetVal, Success, 3),
             QV_COM_METHOD(IAdminRetVal, SetFailure, 4),
             QV_COM_METHOD(IAdminRetVal, SetSuccess, 5))

}  // namespace qv
