// The server's members that no operation of the library reaches: the details event and the
// product key's ASAPMode value, kept for the clients and peers that know them.
#include "model/AOObjectServer.h"
#include "settings/settings.h"
#include "templatelib/ao_constants.h"

namespace templatelib {
namespace {

constexpr com::DispId provide_details_event = 4;

}  // namespace

void AOObjectServer::RaiseProvideDetails(const std::string &Description) {
  com::Variant args[] = {com::Variant(Description)};
  points_.point(qv::AOObjectServerEvents::iid)->fire(provide_details_event, args);
}

bool AOObjectServer::ReadASAPMode() {
  settings::Key key;
  if (settings::open_key(settings::Scope::machine, product_key, key) != settings::Status::ok) return false;
  return key.typed_value("ASAPMode").has_value();
}

}  // namespace templatelib
