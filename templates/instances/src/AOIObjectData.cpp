/*
 * Stores the Qvapp directory in the form that DirectoryAsStored gives it.
 */
#include "instances/AOIObjectData.h"

#include "templatelib/ao_constants.h"

namespace templatelib {

void AOIObjectData::put_Qvapp(const std::string &qvapp) { qvapp_ = DirectoryAsStored(qvapp); }

}  // namespace templatelib
