// QorvContextMenus.QorvNodeClasses: every node class under a key of the machine settings, loaded
// at once and looked up by keyword.
#include <vector>

#include "context_menus_classes.h"
#include "objects/string_processing.h"
#include "settings/settings.h"

namespace objects {
namespace {

// Keeps the classes in the order the settings list their subkeys. Each one is a separate node
// class object that loads itself.
class QorvNodeClasses final : public com::Object<QorvNodeClasses, qv::INodeClasses> {
 public:
  void Load(int32_t hive, const std::string &key) override {
    static constexpr char source[] = "QorvNodeClasses:Load";
    if (hive != qv::machine_hive) {
      throw com::Error(com::err::invalid_call, source, "Only the machine's hive (2) holds node classes");
    }
    std::vector<std::string> keywords;
    // Only unreadable settings raise an error here; a key that does not exist is let through.
    if (settings::subkeys(settings::Scope::machine, key, keywords) == settings::Status::unreadable) {
      throw com::Error(com::err::invalid_call, source, "The machine settings cannot be read");
    }
    // Classes are gathered in a local list first. If one of them fails to load, its error leaves
    // this method and the earlier set stays in place.
    std::vector<com::Ptr<qv::INodeClass>> loaded;
    for (const std::string &keyword : keywords) {
      com::Ptr<qv::INodeClass> node_class = new_node_class();
      node_class->Load(hive, key, keyword);
      loaded.push_back(node_class);
    }
    // Replaces the former set rather than adding to it, so loading the same key twice does not
    // double the classes.
    classes_ = std::move(loaded);
  }

  // Searches in load order, ignoring letter case, and returns the shared object itself, so changes
  // to its properties are seen by later callers. An unknown keyword raises an error instead of
  // giving a null pointer.
  com::Ptr<qv::INodeClass> Item(const std::string &keyword) override {
    for (const com::Ptr<qv::INodeClass> &node_class : classes_) {
      if (same_text(node_class->get_Keyword(), keyword)) return node_class;
    }
    throw com::Error(com::err::invalid_call, "QorvNodeClasses:Item", "No node class " + keyword);
  }

  int32_t get_Count() override { return static_cast<int32_t>(classes_.size()); }

 private:
  std::vector<com::Ptr<qv::INodeClass>> classes_;
};

}  // namespace

const com::ClassInfo node_classes_class{{.clsid = com::Guid::of("{4C0F8E21-6B3A-4D57-9E1C-2A7B5D9F3E60}"),
                                         .description = "QorvNodeClasses Class",
                                         .progid = "QorvContextMenus.QorvNodeClasses",
                                         .typelib = context_menus_typelib},
                                        &com::create_object<QorvNodeClasses>};

}  // namespace objects
