// What the instance operations share: a step whose failure is passed over; and for those that
// walk existing instances, the generation tree taken apart on every way out, the object an
// operation works on with its instance list, and that list as it is when the walk begins.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "com/error.h"
#include "instances/AOIObject.h"
#include "model/AOObjectServer.h"

namespace templatelib {

// Runs step, passing over an error it raises (the step is left where the error arose); whether
// it ran through.
template <class Step>
bool passing_over(Step &&step) {
  try {
    step();
    return true;
  } catch (const com::Error &) {
    return false;
  }
}

// The generation tree BuildAOIObject made for an operation, taken apart whichever way the
// operation ends.
class GenerationTree {
 public:
  explicit GenerationTree(com::Ptr<AOIObject> node) : node_(std::move(node)) {}
  ~GenerationTree() {
    if (node_) node_->ReleaseTree();
  }
  GenerationTree(const GenerationTree &) = delete;
  GenerationTree &operator=(const GenerationTree &) = delete;
  // The ancestry text the instance events carry; "" without a tree.
  std::string path() const { return node_ ? node_->ReturnInstancePathKey() : std::string(); }

 private:
  com::Ptr<AOIObject> node_;
};

// The object an operation works on: the one given, read again by its ID when it came without
// its instances, else the one of InstanceID or ObjectName, with its instances; Nothing when
// there is none.
inline com::Ptr<qv::I_IObject> object_with_instances(AOObjectServer &server, const std::string &Qvapp,
                                                     const com::Ptr<qv::I_IObject> &InstantiatedObj,
                                                     const std::string &InstanceID, const std::string &ObjectName) {
  if (InstantiatedObj && InstantiatedObj->get_InstanceDataAvailable()) return InstantiatedObj;
  bool instances = true, variables = false, opc_items = false;
  if (InstantiatedObj) {
    return server.GetIObject(Qvapp, InstantiatedObj->get_InstanceID(), "", "", 0, instances, variables, opc_items);
  }
  return server.GetIObject(Qvapp, InstanceID, ObjectName, "", 0, instances, variables, opc_items);
}

// The instances of the list in its order, as they are when the walk begins.
inline std::vector<com::Ptr<qv::I_Instance>> copy_of(const com::Ptr<qv::I_Instances> &list) {
  std::vector<com::Ptr<qv::I_Instance>> copy;
  for (int32_t i = 1; i <= list->get_Count(); ++i) copy.push_back(list->get_Item(com::Variant(i)));
  return copy;
}

}  // namespace templatelib
