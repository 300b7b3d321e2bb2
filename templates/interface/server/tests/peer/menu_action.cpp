// aomenuaction: an outside menu action for the tests, in a process of its own. Its single-use
// class AOMenuActionTest.Action is handed the template server as AOSERVERHANDLE and calls it
// through a typed IAOServer proxy only.
#include <string>

#include "../foreign_template.h"
#include "com/basic.h"
#include "com/error.h"
#include "com/events.h"
#include "com/local_server.h"
#include "feedback_log.h"
#include "interfaces/qorv7defns.h"

namespace servertest {
namespace {

class IMenuAction : public com::IDispatch {
 public:
  QV_COM_INTERFACE("{3C8B5A0E-77D4-4C55-9E0B-0C2F9B6E41A1}")
  // Changes the Description of the template of ID in Qvapp to Description and stores it; the
  // Description of the template UpdateObject answers and of the caller's variable after it,
  // joined by "|".
  virtual std::string ChangeDescription(const com::Ptr<com::IDispatch> &AOSERVERHANDLE, const std::string &Qvapp,
                                        const std::string &ID, const std::string &Description) = 0;
  // The error number UpdateObject gives for a template this process made; 0 when none.
  virtual int32_t StoreOwnTemplate(const com::Ptr<com::IDispatch> &AOSERVERHANDLE) = 0;
  // CreateIObject of Count instances of the template named ClassName in Qvapp, with feedback,
  // while a sink of this process listens to the server, cancelling at its question CancelAt (0:
  // never): what the sink had received when the call returned, one event a line, and last the
  // call's answer.
  virtual std::string CreateInstances(const com::Ptr<com::IDispatch> &AOSERVERHANDLE, const std::string &Qvapp,
                                      const std::string &ClassName, int32_t Count, int32_t CancelAt) = 0;
};

QV_COM_TABLE(IMenuAction,
             QV_COM_METHOD(IMenuAction, ChangeDescription, 1),
             QV_COM_METHOD(IMenuAction, StoreOwnTemplate, 2),
             QV_COM_METHOD(IMenuAction, CreateInstances, 3))

com::Ptr<qv::IAOServer> server_of(const com::Ptr<com::IDispatch> &handle) {
  com::Ptr<qv::IAOServer> server = com::query<qv::IAOServer>(handle);
  if (!server) com::raise(com::err::type_mismatch);
  return server;
}

class MenuAction final : public com::Object<MenuAction, IMenuAction> {
 public:
  std::string ChangeDescription(const com::Ptr<com::IDispatch> &AOSERVERHANDLE, const std::string &Qvapp,
                                const std::string &ID, const std::string &Description) override {
    com::Ptr<qv::IAOServer> server = server_of(AOSERVERHANDLE);
    std::string name;
    com::Ptr<qv::IAOObject> ao = server->GetAOObject(Qvapp, ID, name);
    ao->put_Description(Description);
    com::Ptr<qv::IAOObject> stored = server->UpdateObject(ao);
    return (stored ? stored->get_Description() : "Nothing") + "|" + ao->get_Description();
  }
  int32_t StoreOwnTemplate(const com::Ptr<com::IDispatch> &AOSERVERHANDLE) override {
    com::Ptr<qv::IAOObject> own = com::query<qv::IAOObject>(com::make<ForeignTemplate>());
    try {
      server_of(AOSERVERHANDLE)->UpdateObject(own);
    } catch (const com::Error &error) {
      return error.number();
    }
    return 0;
  }
  std::string CreateInstances(const com::Ptr<com::IDispatch> &AOSERVERHANDLE, const std::string &Qvapp,
                              const std::string &ClassName, int32_t Count, int32_t CancelAt) override {
    com::Ptr<qv::IAOServer> server = server_of(AOSERVERHANDLE);
    instancetest::Log log;
    com::Ptr<instancetest::FeedbackLog> sink = com::make<instancetest::FeedbackLog>(log);
    sink->cancel_at = CancelAt;
    const com::Variant source(AOSERVERHANDLE);
    const int32_t cookie = com::advise(source, qv::AOObjectServerEvents::iid, com::Variant(sink->dispatch()));
    std::string parent_path;
    bool feedback = true;
    const std::string id = server->CreateIObject(Qvapp, ClassName, "", com::Variant(Count), parent_path, feedback);
    std::string received;
    for (const std::string &line : log) received += line + "\n";
    com::unadvise(source, qv::AOObjectServerEvents::iid, cookie);
    return received + id;
  }
};

const com::ClassInfo action_class{{.clsid = com::Guid::of("{3C8B5A0E-77D4-4C55-9E0B-0C2F9B6E41A2}"),
                                   .description = "AO Menu Action Test",
                                   .progid = "AOMenuActionTest.Action",
                                   .server = com::Server::local,
                                   .instancing = com::Instancing::single_use},
                                  &com::create_object<MenuAction>};

}  // namespace
}  // namespace servertest

int main(int argc, char **argv) {
  const com::ClassInfo *classes[] = {&servertest::action_class};
  return com::serve_classes(argc, argv, classes);
}
