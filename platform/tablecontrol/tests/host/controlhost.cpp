// controlhost: a process that holds a table-access control for the tests, as the database
// server does, and hands it to its client, which then calls it by name from its own process.
#include "com/apartment.h"
#include "com/create.h"
#include "com/local_server.h"
#include "com/variant.h"

namespace {

class IControlHost : public com::IDispatch {
 public:
  QV_COM_INTERFACE("{6D2F0A31-4B7E-4C89-A1D3-2E5F7B9C0D01}")
  virtual com::Variant get_Control() = 0;
};

QV_COM_TABLE(IControlHost, QV_COM_GET(IControlHost, Control, 1))

class ControlHost final : public com::Object<ControlHost, IControlHost> {
 public:
  com::Variant get_Control() override {
    if (control_.is_empty()) control_ = com::CreateObject("ZADORUre.QvCfg");
    return control_;
  }

 private:
  com::Variant control_;
};

const com::ClassInfo host_class{{.clsid = com::Guid::of("{6D2F0A31-4B7E-4C89-A1D3-2E5F7B9C0D02}"),
                                 .description = "Table Control Test Host",
                                 .progid = "TableControlTest.Host",
                                 .server = com::Server::local,
                                 .instancing = com::Instancing::single_use},
                                &com::create_object<ControlHost>};

}  // namespace

int main(int argc, char **argv) {
  const com::ClassInfo *classes[] = {&host_class};
  return com::serve_classes(argc, argv, classes);
}
