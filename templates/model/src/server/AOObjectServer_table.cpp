// The member table of the server's default interface _AOObjectServer: each public member of
// the class with its dispatch id (interfaces/templatelib.h), in the order of the interface's
// slots. A concern that adds a public member adds its line here.
#include "model/AOObjectServer.h"

#define AO_SERVER_METHOD(Name, ...) \
  QV_COM_CLASS_METHOD(qv::I_AOObjectServer, templatelib::AOObjectServer, Name, qv::ao_server_dispid::Name, __VA_ARGS__)
#define AO_SERVER_GET(Name) \
  QV_COM_CLASS_GET(qv::I_AOObjectServer, templatelib::AOObjectServer, Name, qv::ao_server_dispid::Name)
#define AO_SERVER_LET(Name) \
  QV_COM_CLASS_LET(qv::I_AOObjectServer, templatelib::AOObjectServer, Name, qv::ao_server_dispid::Name)

const com::InterfaceTable &qv::I_AOObjectServer::table() {
  static const com::InterfaceTable instance("_AOObjectServer", iid,
                                            {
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
                                            });
  return instance;
}
