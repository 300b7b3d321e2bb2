// The instance services' lines of the member table of _AOObjectServer (see model/server_members.h).
// A concern of the instance services that adds a public member adds its line here.
#include "instances/server_members.h"

#include "instances/AOIObject.h"
#include "model/server_members.h"

namespace templatelib {

void RegisterInstanceServerMembers() {
  [[maybe_unused]] static const bool registered =
      (AddServerMembers({
           // Reading instantiated objects
           AO_SERVER_METHOD(ReturnIChildren),
           AO_SERVER_METHOD(ReturnIObjectData, com::required(1)),
           AO_SERVER_METHOD(GetIObject, com::required(1)),
           AO_SERVER_METHOD(ReturnInstantiatedRootObjects),
           // Qualified names
           AO_SERVER_METHOD(InstanceIDFromQualifiedObjectName),
           AO_SERVER_METHOD(QualifiedObjectNameFromInstanceID, com::required(2)),
           // Creating and adding instances
           AO_SERVER_METHOD(CreateIObject, com::required(2)),
           AO_SERVER_METHOD(AddObjectInstances, com::required(3)),
           AO_SERVER_CLIENT_METHOD(CreateIObjectInstance, com::required(1)),
           // Deleting instances
           AO_SERVER_METHOD(DeleteIObject, com::required(1)),
           AO_SERVER_METHOD(DeleteIObjectInstance, com::required(1)),
           AO_SERVER_METHOD(RemoveObjectInstances, com::required(2)),
           // Refreshing and modifying instances
           AO_SERVER_METHOD(RefreshIObject, com::required(1)),
           AO_SERVER_CLIENT_METHOD(RefreshIObjectInstance, com::required(1)),
           AO_SERVER_METHOD(ModifyIObject, com::required(1)),
           AO_SERVER_CLIENT_METHOD(ModifyIObjectInstance, com::required(1)),
       }),
       true);
}

}  // namespace templatelib
