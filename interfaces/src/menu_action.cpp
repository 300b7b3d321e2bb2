/*
 * Publishes the menu action, status and busy state interfaces to COM automation, with a table and
 * a proxy for each. IMenuAction and INSStatus share a pattern: RequiredProperties tells the caller
 * what to supply, SetProperty supplies it, Execute or Status then does the work, and GetLastError
 * gives error text. These are separate calls, and the proxies neither remember nor enforce their
 * order.
 */
#include "interfaces/menu_action.h"

#include "com/typed_proxy.h"

namespace qv {

// Members with the same name have different ids in the next table: GetLastError is 12 here and 9
// in INSStatus, SetProperty 13 here and 11 there. An entry copied between the tables needs its
// number changed too.
QV_COM_TABLE(IMenuAction,
             QV_COM_METHOD(IMenuAction, ClearProperties, 7),
             QV_COM_METHOD(IMenuAction, Execute, 8),
             QV_COM_METHOD(IMenuAction, GetProperty, 9),
             QV_COM_GET(IMenuAction, Commands, 10),
             QV_COM_METHOD(IMenuAction, RequiredProperties, 11),
             QV_COM_METHOD(IMenuAction, GetLastError, 12),
             QV_COM_METHOD(IMenuAction, SetProperty, 13),
             QV_COM_METHOD(IMenuAction, SetObject, 14))

QV_COM_TABLE(INSStatus,
             QV_COM_METHOD(INSStatus, ClearProperties, 7),
             QV_COM_METHOD(INSStatus, Status, 8),
             QV_COM_METHOD(INSStatus, GetLastError, 9),
             QV_COM_METHOD(INSStatus, RequiredProperties, 10),
             QV_COM_METHOD(INSStatus, SetProperty, 11))

QV_COM_TABLE(IBusyStatus, QV_COM_METHOD(IBusyStatus, BusyState, 3))

namespace {

class MenuActionProxy final : public com::TypedProxy<IMenuAction> {
 public:
  using TypedProxy::TypedProxy;
  void ClearProperties() override { forward<&IMenuAction::ClearProperties>(); }
  int32_t Execute(const std::string &command) override { return forward<&IMenuAction::Execute>(command); }
  com::Variant GetProperty(const std::string &name) override { return forward<&IMenuAction::GetProperty>(name); }
  com::Variant get_Commands() override { return forward<&IMenuAction::get_Commands>(); }
  // Takes the command, so the answer can differ from one command to another. The INSStatus member
  // of the same name takes no argument.
  com::Variant RequiredProperties(const std::string &command) override {
    return forward<&IMenuAction::RequiredProperties>(command);
  }
  std::string GetLastError() override { return forward<&IMenuAction::GetLastError>(); }
  void SetProperty(const std::string &name, const com::Variant &value) override {
    forward<&IMenuAction::SetProperty>(name, value);
  }
  int32_t SetObject(const com::Ptr<com::IDispatch> &object) override { return forward<&IMenuAction::SetObject>(object); }
};

class NSStatusProxy final : public com::TypedProxy<INSStatus> {
 public:
  using TypedProxy::TypedProxy;
  void ClearProperties() override { forward<&INSStatus::ClearProperties>(); }
  // Narrower than the int32_t returned by Execute and BusyState. The width belongs to the
  // interface's signature, so changing it in this override alone would not compile.
  int16_t Status() override { return forward<&INSStatus::Status>(); }
  std::string GetLastError() override { return forward<&INSStatus::GetLastError>(); }
  com::Variant RequiredProperties() override { return forward<&INSStatus::RequiredProperties>(); }
  void SetProperty(const std::string &name, const com::Variant &value) override {
    forward<&INSStatus::SetProperty>(name, value);
  }
};

class BusyStatusProxy final : public com::TypedProxy<IBusyStatus> {
 public:
  using TypedProxy::TypedProxy;
  int32_t BusyState() override { return forward<&IBusyStatus::BusyState>(); }
};

}  // namespace

QV_COM_PROXY(IMenuAction, MenuActionProxy)
QV_COM_PROXY(INSStatus, NSStatusProxy)
QV_COM_PROXY(IBusyStatus, BusyStatusProxy)

bool detail::menu_action_proxies() { return true; }

}  // namespace qv
