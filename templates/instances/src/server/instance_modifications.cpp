// The stored values that modifying an instance reads back.
#include "instances/AOIObject.h"
#include "model/AOObjectServer.h"

namespace templatelib {

// Nothing is read by identifier until instances are modified; a new instance then takes what
// is stored by name alone.
com::Ptr<qv::I_AOTVarInstances> AOObjectServer::ReturnTVariableValuesByID(const com::Ptr<AOIObject> &) {
  return nullptr;
}

}  // namespace templatelib
