// The template library's side of the generated-record writes in the tests: the server object it
// holds, and the field-value and attribute arrays it hands over ((1, k) the names, (2, k) the
// values, pairs from 1).
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "com/array.h"
#include "com/create.h"
#include "interfaces/app_obj_write.h"
#include "sessions/asap_mode.h"
#include "settings/settings.h"

namespace cdbserver::testing {

using Pairs = std::vector<std::pair<std::string, std::string>>;

inline com::Variant pairs_of(const Pairs &pairs) {
  com::Array array(com::VarType::Variant, {{0, 2}, {0, static_cast<int32_t>(pairs.size())}});
  for (size_t k = 0; k < pairs.size(); ++k) {
    array.set({1, static_cast<int32_t>(k + 1)}, com::Variant(pairs[k].first));
    array.set({2, static_cast<int32_t>(k + 1)}, com::Variant(pairs[k].second));
  }
  return com::Variant(std::move(array));
}

// A server object in a process of its own on the installation install, in ASAP mode when asap
// (the setting is in place before the process reads it).
inline com::Variant StartAppObjServer(const std::string &install, bool asap) {
  if (asap) {
    settings::Changes changes;
    changes.set_value(cdbserver::asap_mode_key, "ASAPMode", "1");
    EXPECT_EQ(settings::Status::ok, settings::apply(settings::Scope::machine, changes));
  }
  com::Variant server = com::CreateObject("QorvCDBServer.cQorv6");
  com::query<qv::IAppObjWrite>(server.object())->put_Qorv(install);
  return server;
}

}  // namespace cdbserver::testing
