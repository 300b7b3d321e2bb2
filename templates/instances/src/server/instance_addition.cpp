// Adding instances to an instantiated object that exists: further instances numbered on from
// the highest, or one instance of a given number or key.
#include <string>
#include <vector>

#include "com/basic.h"
#include "instances/AOIObject.h"
#include "model/AOObjectServer.h"

namespace templatelib {

int32_t AOObjectServer::PrepareInstance(const com::Ptr<AOIObject> &G, const std::string &Key) {
  const com::Variant names = G->InstanceKeyVariables();
  std::vector<std::string> variables;
  for (int32_t i = 1; names.is_array() && i <= names.array().ubound(); ++i) {
    variables.push_back(com::CStr(names.array().get({i})));
  }
  bool cancelled = false;
  SetInstanceVariables(G, names, false, cancelled);
  const std::string key_text = G->get_AppObject()->get_InstanceKey();
  for (int32_t n = 1; n <= MaxKeyCandidates; ++n) {
    G->SetInstanceNumber(n);
    G->LoadStoredVariableValues(0, nullptr);
    std::string key = key_text;
    for (const std::string &name : variables) key = Strings->ReplaceAll(key, "{" + name + "}", G->GetVarValue(nullptr, name));
    if (key == Key) return n;
    bool all_at_end = true;
    for (const std::string &name : variables) all_at_end = all_at_end && G->IsVarEOF(nullptr, name);
    if (all_at_end) return 0;
  }
  return 0;
}

}  // namespace templatelib
