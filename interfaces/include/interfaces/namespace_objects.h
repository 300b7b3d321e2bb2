// The objects of the host's namespace as its clients see them: every object offers IADs (its
// name, class, path, parent, schema path and named properties) and IADsContainer (its children),
// and the schema's class objects IADsClass (the property names a class has). The dispatch ids are
// the interfaces' slots; NewEnum takes the id that For Each asks for.
#pragma once

#include <string>

#include "com/enumerator.h"
#include "com/member_table.h"

namespace qv {

class IADs : public com::IDispatch {
 public:
  QV_COM_INTERFACE("{2D4BEDF9-D166-4140-85DF-762E82360E94}")
  virtual std::string get_Name() = 0;
  virtual std::string get_Class() = 0;
  virtual std::string get_ADsPath() = 0;
  // The path of the parent; "" for a root.
  virtual std::string get_Parent() = 0;
  // The path of the class's schema object.
  virtual std::string get_Schema() = 0;
  // A property as a String: the value Put set, else the one read at binding or GetInfo; Empty
  // when the object has none of that name (names in any case).
  virtual com::Variant Get(const std::string &name) = 0;
  // Keeps the value's text until SetInfo; 5 for a name or value the namespace cannot hold.
  virtual void Put(const std::string &name, const com::Variant &value) = 0;
  // Reads the properties again, forgetting what Put set.
  virtual void GetInfo() = 0;
  // Commits what Put set; 432 when the object is gone meanwhile.
  virtual void SetInfo() = 0;
};

class IADsContainer : public com::IDispatch {
 public:
  QV_COM_INTERFACE("{879CDEBC-09FE-427F-B7CD-BDAA208AB612}")
  virtual int32_t get_Count() = 0;
  // The children as objects (IADs), in the namespace's order.
  virtual com::Ptr<com::IEnumVariant> get_NewEnum() = 0;
};

class IADsClass : public com::IDispatch {
 public:
  QV_COM_INTERFACE("{88D4B815-3F72-496F-89DA-8452A69E3F97}")
  // Arrays of Strings from element 0; empty arrays for a class the schema does not describe.
  virtual com::Variant get_MandatoryProperties() = 0;
  virtual com::Variant get_OptionalProperties() = 0;
};

namespace detail {
// As ao_event_hub_proxies: keeps the library with the typed proxies linked.
bool namespace_object_proxies();
inline const bool namespace_object_proxies_loaded = namespace_object_proxies();
}  // namespace detail

}  // namespace qv
