/*
 * Turns an error number into a thrown com::Error with a fixed source name and a description. The
 * engine's other code raises its errors through here, so a number gets the same text wherever it
 * is raised.
 */
#include "dao/errors.h"

#include "com/error.h"

namespace dao {

namespace {

// Only some descriptions use about: 3024 for "a.dbf" reads "Could not find file 'a.dbf'.", while
// 3265 drops the name it was given. A number without a case of its own gets the reserved text with
// the number in it, so a new constant needs a case here too.
std::string Description(int32_t number, const std::string &about) {
  switch (number) {
    case daoUpdateWithoutAddNew:
      return "Update or CancelUpdate without AddNew or Edit.";
    case daoNotUpdatable:
      return "Cannot update. Database or object is read-only.";
    case daoSyntaxError:
      return "Syntax error in query expression '" + about + "'.";
    case daoNotSupported:
      return "Operation is not supported for this type of object.";
    case daoNotADatabase:
      return "Unrecognized database format '" + about + "'.";
    case daoObjectClosed:
      return "Object invalid or no longer set.";
    case daoNoCurrentRecord:
      return "No current record.";
    case daoFileNotFound:
      return "Could not find file '" + about + "'.";
    case daoTableInUse:
      return "Could not use '" + about + "'; file already in use.";
    case daoNoSuchTable:
      return "The database engine cannot find the input table or query '" + about +
             "'. Make sure it exists and that its name is spelled correctly.";
    case daoNoInstallableISAM:
      return "Could not find installable ISAM.";
    case daoItemNotFound:
      return "Item not found in this collection.";
    case daoUnrecognizedFormat:
      return "External table is not in the expected format.";
    default:
      return "Reserved error (" + std::to_string(number) + "); there is no message for this error.";
  }
}

}  // namespace

void RaiseDaoError(int32_t number, const std::string &about) {
  throw com::Error(number, "DAO.Database", Description(number, about));
}

}  // namespace dao
