/*
 * Makes three ADSI interfaces callable by dispatch id and gives each one a proxy. A table pairs
 * members with ids, so QV_COM_GET(IADs, Name, 7) stands for get_Name, and QV_COM_PROXY ties the
 * interface to its proxy class. A call on a proxy goes to forward, which gets the member's address
 * as a template argument plus the call's own arguments, and the answer comes back as that member's
 * C++ type.
 */
#include "interfaces/namespace_objects.h"

#include "com/typed_proxy.h"

namespace qv {

// Ids have to be distinct only within one interface: 7 is Name here, Count in IADsContainer and
// MandatoryProperties in IADsClass.
QV_COM_TABLE(IADs,
             QV_COM_GET(IADs, Name, 7),
             QV_COM_GET(IADs, Class, 8),
             QV_COM_GET(IADs, ADsPath, 9),
             QV_COM_GET(IADs, Parent, 10),
             QV_COM_GET(IADs, Schema, 11),
             QV_COM_METHOD(IADs, Get, 12),
             QV_COM_METHOD(IADs, Put, 13),
             QV_COM_METHOD(IADs, GetInfo, 14),
             QV_COM_METHOD(IADs, SetInfo, 15))

QV_COM_TABLE(IADsContainer,
             QV_COM_GET(IADsContainer, Count, 7),
             QV_COM_GET(IADsContainer, NewEnum, com::DISPID_NEWENUM))

QV_COM_TABLE(IADsClass,
             QV_COM_GET(IADsClass, MandatoryProperties, 7),
             QV_COM_GET(IADsClass, OptionalProperties, 8))

namespace {

// The compiler checks each signature but not the forwarding target: get_Name and get_Class have
// the same type, so naming the wrong one would still build.
class ADsProxy final : public com::TypedProxy<IADs> {
 public:
  using TypedProxy::TypedProxy;
  std::string get_Name() override { return forward<&IADs::get_Name>(); }
  std::string get_Class() override { return forward<&IADs::get_Class>(); }
  std::string get_ADsPath() override { return forward<&IADs::get_ADsPath>(); }
  std::string get_Parent() override { return forward<&IADs::get_Parent>(); }
  std::string get_Schema() override { return forward<&IADs::get_Schema>(); }
  com::Variant Get(const std::string &name) override { return forward<&IADs::Get>(name); }
  // In ADSI, Put changes only the local property cache; SetInfo writes it to the directory, and a
  // GetInfo in between overwrites unsaved values.
  void Put(const std::string &name, const com::Variant &value) override { forward<&IADs::Put>(name, value); }
  void GetInfo() override { forward<&IADs::GetInfo>(); }
  void SetInfo() override { forward<&IADs::SetInfo>(); }
};

class ADsContainerProxy final : public com::TypedProxy<IADsContainer> {
 public:
  using TypedProxy::TypedProxy;
  int32_t get_Count() override { return forward<&IADsContainer::get_Count>(); }
  com::Ptr<com::IEnumVariant> get_NewEnum() override { return forward<&IADsContainer::get_NewEnum>(); }
};

class ADsClassProxy final : public com::TypedProxy<IADsClass> {
 public:
  using TypedProxy::TypedProxy;
  com::Variant get_MandatoryProperties() override { return forward<&IADsClass::get_MandatoryProperties>(); }
  // A Variant can hold one value or an array, so check which came back before reading it as a
  // list.
  com::Variant get_OptionalProperties() override { return forward<&IADsClass::get_OptionalProperties>(); }
};

}  // namespace

QV_COM_PROXY(IADs, ADsProxy)
QV_COM_PROXY(IADsContainer, ADsContainerProxy)
QV_COM_PROXY(IADsClass, ADsClassProxy)

bool detail::namespace_object_proxies() { return true; }

}  // namespace qv
