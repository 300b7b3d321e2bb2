// A tree at run time on its test site, with nodes built by the node model's own operations. The
// relay is not registered: these tests need no hub process.
#pragma once

#include <string>

#include "com/registration.h"
#include "content/node_classes.h"
#include "settings/settings.h"
#include "tree_fixture.h"

namespace treetest {

class NodeTreeTest : public TreeTest {
 protected:
  void SetUp() override {
    settings::Changes no_relay;
    no_relay.remove_key(com::classes_key("Sablecast.AOEventServer"));
    ASSERT_EQ(settings::Status::ok, settings::apply(settings::Scope::machine, no_relay));
    site_.attach(*tree_);
  }

  forms::Nodes &nodes() { return tree_->tree_surface()->Tree.get_Nodes(); }
  forms::Node *node(const std::string &key) { return nodes().find(key); }

  com::Variant tag(const char *node_class, bool loaded = false, const std::string &item4 = "",
                   const std::string &item5 = "", const com::Variant &item8 = com::Variant::missing(),
                   const std::string &item2 = "") {
    return tree_->BuildNodeTag(tree_->state().mNodeClasses->Item(node_class), loaded, item4, item2, "", item5, "", "",
                               item8);
  }
  // A child of relative ("" for a root node), or the node of key updated.
  forms::Node *add(const std::string &relative, const std::string &key, const std::string &text,
                   const com::Variant &node_tag, bool placeholder = false,
                   const com::Variant &image = com::Variant::missing()) {
    return tree_->AddNodeToTree(com::Variant(relative), com::Variant(forms::tvw_child), com::Variant(key),
                                com::Variant(text), node_tag, image, com::Variant::missing(), placeholder);
  }
  // An application node of directory, registered as its loader registers it.
  forms::Node *application(const std::string &relative, const std::string &key, const std::string &directory,
                           int32_t view) {
    forms::Node *made = add(relative, key, directory, tag(qorvtree::NC_APPLICATION, false, key, directory,
                                                          com::Variant(view), "Qvapp"), true);
    tree_->RegisterApplicationNode(*made);
    return made;
  }
};

}  // namespace treetest
