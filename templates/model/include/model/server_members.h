// The member table of the server's default interface _AOObjectServer, as the libraries of the
// template library fill it: the model lists its own members (src/server/AOObjectServer_table.cpp)
// and the libraries beside it whose members the model does not link, the instance services, add
// theirs through AddServerMembers, so that clients reach every member late-bound.
#pragma once

#include <vector>

#include "com/member_table.h"
#include "interfaces/templatelib.h"
#include "model/AOObjectServer.h"

#define AO_SERVER_METHOD(Name, ...) \
  QV_COM_CLASS_METHOD(qv::I_AOObjectServer, templatelib::AOObjectServer, Name, qv::ao_server_dispid::Name, __VA_ARGS__)
// A member whose client-facing form is the class's Client<Name>: an operation that absorbs its
// steps' errors when the library calls it, and raises the first reported one to a client.
#define AO_SERVER_CLIENT_METHOD(Name, ...)                                                    \
  ::com::member<&templatelib::AOObjectServer::Client##Name, qv::I_AOObjectServer>(          \
      #Name, qv::ao_server_dispid::Name, ::com::invoke_method __VA_OPT__(, ) __VA_ARGS__)
#define AO_SERVER_GET(Name) \
  QV_COM_CLASS_GET(qv::I_AOObjectServer, templatelib::AOObjectServer, Name, qv::ao_server_dispid::Name)
#define AO_SERVER_LET(Name) \
  QV_COM_CLASS_LET(qv::I_AOObjectServer, templatelib::AOObjectServer, Name, qv::ao_server_dispid::Name)

namespace templatelib {

// Adds members to the table after the model's. The table is made once, at its first use, and
// cannot change after it: a registration that comes later raises 5 (AddServerMembers), so a
// library registers its members when it is loaded, before any server is made.
void AddServerMembers(std::vector<com::Member> members);

}  // namespace templatelib
