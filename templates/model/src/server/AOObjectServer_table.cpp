// The member table of the server's default interface _AOObjectServer: each public member of
// the class with its dispatch id (interfaces/templatelib.h), the model's in the order of the
// interface's slots, then those the other libraries registered. A concern of the model that adds
// a public member adds its line here.
#include <utility>

#include "com/error.h"
#include "model/server_members.h"

namespace {

// Holds the members other libraries add until the table is built. Both fields belong together:
// once table_made is set, a change to members would no longer reach the table.
struct Registrations {
  std::vector<com::Member> members;
  // Set by with_registered and not reset, because the table is built once in the life of the
  // process.
  bool table_made = false;
};

Registrations &registrations() {
  // A static inside a function is made at the first call. Code in another source file may
  // therefore register members while its own globals are being set up, whichever file is
  // initialised first; a global here could still be unmade at that moment.
  static Registrations instance;
  return instance;
}

// Puts the registered members behind the model's own, whose positions therefore do not depend on
// what else is loaded. With three model members and two registered ones the result has five, the
// registered ones at indexes 3 and 4.
std::vector<com::Member> with_registered(std::vector<com::Member> members) {
  Registrations &registered = registrations();
  // From here on AddServerMembers refuses additions. The registered members are copied, not moved,
  // so the stored list stays whole.
  registered.table_made = true;
  members.insert(members.end(), registered.members.begin(), registered.members.end());
  return members;
}

}  // namespace

// Must be called before the first call of table(). Several calls add up in the order they are
// made; between static initialisers of different source files the language fixes no such order, so
// callers should not count on one.
void templatelib::AddServerMembers(std::vector<com::Member> members) {
  Registrations &registered = registrations();
  // Raised and not ignored: the finished table is not built again, so a late member would be
  // unreachable and nobody would know.
  if (registered.table_made) com::raise(com::err::invalid_call, "AddServerMembers");
  // The parameter is this function's own vector, so its elements can be moved out without touching
  // the caller's.
  registered.members.insert(registered.members.end(), std::make_move_iterator(members.begin()),
                            std::make_move_iterator(members.end()));
}

// The first call builds the table and fixes the set of members; later calls return the same
// object.
const com::InterfaceTable &qv::I_AOObjectServer::table() {
  // A property that can be read and written takes two lines, one GET and one LET, as SilentMode
  // does. The braces are evaluated before with_registered runs, so the registered members join a
  // complete model list.
  static const com::InterfaceTable instance("_AOObjectServer", iid,
                                            with_registered({
                                                AO_SERVER_METHOD(Create, com::required(1)),
                                                AO_SERVER_METHOD(GetAOObject, com::required(1)),
                                                AO_SERVER_METHOD(UpdateObject),
                                                AO_SERVER_METHOD(DeleteObject, com::required(1)),
                                                AO_SERVER_METHOD(ReturnTVariables, com::required(1)),
                                                AO_SERVER_METHOD(AddTVariableToDatabase),
                                                AO_SERVER_METHOD(FindTVariable, com::required(1)),
                                                AO_SERVER_METHOD(ReturnChildren, com::required(3)),
                                                AO_SERVER_METHOD(AddChildObject),
                                                AO_SERVER_METHOD(SetChildObjects),
                                                AO_SERVER_METHOD(ReturnDescendentIDs, com::required(1)),
                                                AO_SERVER_METHOD(TVarUsed, com::required(1)),
                                                AO_SERVER_METHOD(DeleteTVar, com::required(1)),
                                                AO_SERVER_METHOD(AOObjectUsed, com::required(1)),
                                                AO_SERVER_METHOD(RegisterForEvents),
                                                AO_SERVER_METHOD(CopyTemplateVariable, com::required(1)),
                                                AO_SERVER_METHOD(CopyApplicationObject, com::required(1)),
                                                AO_SERVER_METHOD(RenameTemplateVariable, com::required(3)),
                                                AO_SERVER_METHOD(ReturnApplicationConstants),
                                                AO_SERVER_METHOD(SetApplicationConstantValue),
                                                AO_SERVER_METHOD(GetApplicationConstantValue),
                                                AO_SERVER_GET(SilentMode),
                                                AO_SERVER_LET(SilentMode),
                                                AO_SERVER_METHOD(ExportApplicationObject, com::required(1)),
                                                AO_SERVER_METHOD(ReturnBlankInstanceFile),
                                                AO_SERVER_METHOD(ImportTemplateLib, com::required(1)),
                                                AO_SERVER_GET(TagEdit),
                                                AO_SERVER_LET(TagEdit),
                                                AO_SERVER_GET(AttributeModFlags),
                                                AO_SERVER_LET(AttributeModFlags),
                                                AO_SERVER_METHOD(DeleteAllAppObjects),
                                                AO_SERVER_GET(ParentHWnd),
                                                AO_SERVER_LET(ParentHWnd),
                                            }));
  // The reference stays good until the program ends, so callers may keep it.
  return instance;
}
