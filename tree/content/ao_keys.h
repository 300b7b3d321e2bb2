// The application-object key of a node, as the branch's builders compare and pass it on.
#pragma once

#include <string>

#include "forms/tree_automation.h"
#include "host/QorvTree.h"
#include "node_classes.h"

namespace qorvtree {

// The application-object key of a node (its identifier), with its member name when asked.
inline std::string ao_key_of(QorvTree &tree, forms::Node *N, std::string *member = nullptr) {
  com::Ptr<forms::INode> node = forms::node_object(N);
  std::string member_out;
  std::string key = tree.ReturnAOKey(node, "", member_out);
  if (member != nullptr) *member = member_out;
  return key;
}

}  // namespace qorvtree
