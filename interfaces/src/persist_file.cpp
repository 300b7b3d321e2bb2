/*
 * Gives IPersistFile its dispatch ids and a proxy whose methods pass their arguments unchanged to
 * forward, with the member to call fixed at compile time.
 */
#include "interfaces/persist_file.h"

#include "com/typed_proxy.h"

namespace qv {

QV_COM_TABLE(IPersistFile,
             QV_COM_METHOD(IPersistFile, GetClassID, 3),
             QV_COM_METHOD(IPersistFile, IsDirty, 4),
             QV_COM_METHOD(IPersistFile, Load, 5),
             QV_COM_METHOD(IPersistFile, Save, 6),
             QV_COM_METHOD(IPersistFile, SaveCompleted, 7),
             QV_COM_METHOD(IPersistFile, GetCurFile, 8))

namespace {

class PersistFileProxy final : public com::TypedProxy<IPersistFile> {
 public:
  using TypedProxy::TypedProxy;
  std::string GetClassID() override { return forward<&IPersistFile::GetClassID>(); }
  // The result is a number, not a bool: COM's own IsDirty reports changes with S_OK, which is 0,
  // and no changes with S_FALSE, which is 1, so nonzero must not be taken to mean dirty.
  int32_t IsDirty() override { return forward<&IPersistFile::IsDirty>(); }
  void Load(const std::string &path, int32_t mode) override { forward<&IPersistFile::Load>(path, mode); }
  void Save(const std::string &path, bool remember) override { forward<&IPersistFile::Save>(path, remember); }
  // Under the COM contract this follows Save, once the caller has finished with the file.
  void SaveCompleted(const std::string &path) override { forward<&IPersistFile::SaveCompleted>(path); }
  std::string GetCurFile() override { return forward<&IPersistFile::GetCurFile>(); }
};

}  // namespace

QV_COM_PROXY(IPersistFile, PersistFileProxy)

bool detail::persist_file_proxies() { return true; }

}  // namespace qv
