// QorvContextMenus.QorvNodeClass: one node class of the tree, read from and written to the
// machine settings.
#include "context_menus_classes.h"
#include "objects/string_processing.h"
#include "settings/settings.h"

namespace objects {
namespace {

// Joins the two with one backslash, so key "Menus" and keyword "Area" give "Menus\Area". Nothing
// is checked here; Load refuses a keyword that holds a backslash before it calls this.
std::string class_key(const std::string &key, const std::string &keyword) { return key + "\\" + keyword; }
// Load and Save both build the path here, so properties are written back to the subkey they are
// read from.
std::string properties_key(const std::string &key, const std::string &keyword) {
  return class_key(key, keyword) + "\\Properties";
}

// The caller passes its own name as source, so the error tells which method was given the wrong
// hive.
void check_hive(int32_t hive, const char *source) {
  if (hive != qv::machine_hive) {
    throw com::Error(com::err::invalid_call, source, "Only the machine's hive (2) holds node classes");
  }
}

// A value as the text of a property: a number as its decimal digits.
std::string text_of(const settings::Value &value) {
  // A dword of 10 becomes "10". The property keeps just this text, so the value's type is not
  // remembered there.
  return value.type == settings::ValueType::dword ? std::to_string(value.number) : value.text;
}

// Copies the collection into a vector, counting from 1 as the collection does. The vector is a
// snapshot of the list, but its pointers lead to the same property objects.
std::vector<com::Ptr<qv::INodeProperty>> properties_of(const com::Ptr<qv::INodeProperties> &properties) {
  std::vector<com::Ptr<qv::INodeProperty>> items;
  for (int32_t i = 1; i <= properties->get_Count(); ++i) items.push_back(properties->get_Item(com::Variant(i)));
  return items;
}

// Whether one of the properties is called name, in any case, as the settings compare names.
bool holds(const std::vector<com::Ptr<qv::INodeProperty>> &items, const std::string &name) {
  for (const com::Ptr<qv::INodeProperty> &property : items) {
    if (same_text(property->get_Name(), name)) return true;
  }
  return false;
}

class QorvNodeClass final : public com::Object<QorvNodeClass, qv::INodeClass> {
 public:
  // Reads the class key, its Properties and its Icons into locals and assigns the members last. A
  // load that raises an error on the way leaves the object with the class it held before.
  void Load(int32_t hive, const std::string &key, const std::string &keyword) override {
    static constexpr char source[] = "QorvNodeClass:Load";
    check_hive(hive, source);
    settings::Key found;
    // A keyword names one key: a backslash in it would reach into the keys below a class.
    bool plain = !keyword.empty() && keyword.find('\\') == std::string::npos;
    // An empty keyword or one with a backslash is not looked up at all but counts as missing, so
    // it ends in the same "No node class" error as an unknown keyword.
    settings::Status status = plain ? settings::open_key(settings::Scope::machine, class_key(key, keyword), found)
                                    : settings::Status::missing;
    if (status != settings::Status::ok) {
      throw com::Error(com::err::invalid_call, source,
                       status == settings::Status::unreadable ? "The machine settings cannot be read"
                                                              : "No node class " + keyword);
    }
    com::Ptr<qv::INodeProperties> properties = new_node_properties();
    settings::Key stored;
    // A missing Properties key is no error, as a class may have no properties; only an unreadable
    // one stops the load.
    status = settings::open_key(settings::Scope::machine, properties_key(key, keyword), stored);
    if (status == settings::Status::unreadable) {
      throw com::Error(com::err::invalid_call, source, "The machine settings cannot be read");
    }
    // Add raises duplicate_key for a name it already holds, in any letter case, so the check has
    // to come first or one repeated name would fail the whole load. The list is fetched anew for
    // each name because it grows with each Add.
    for (const std::string &name : stored.names()) {
      // A name written twice counts once, with the value the settings give it.
      if (!holds(properties_of(properties), name)) properties->Add(name, text_of(*stored.typed_value(name)));
    }
    settings::Key icons;
    // Icons are optional too: without this key, icon falls back on the values of the class key.
    if (settings::open_key(settings::Scope::machine, class_key(key, keyword) + "\\Icons", icons) ==
        settings::Status::unreadable) {
      throw com::Error(com::err::invalid_call, source, "The machine settings cannot be read");
    }
    // From here on nothing more is read from the settings, so the four members change together and
    // describe the same class.
    keyword_ = keyword;
    properties_ = properties;
    values_ = found;
    icons_ = icons;
  }

  std::string get_Keyword() override { return keyword_; }
  std::string get_Caption() override { return text_value(values_, "Caption"); }
  // For the name "Plant" this looks for "Plant.Closed" under Icons, then for "ClosedIcon" in the
  // class key.
  std::string ClosedIcon(const std::string &name) override { return icon(name, ".Closed", "ClosedIcon"); }
  std::string OpenedIcon(const std::string &name) override { return icon(name, ".Opened", "OpenedIcon"); }
  // Hands out the live collection, not a copy: what a caller adds, removes or changes in it is
  // what Save writes.
  com::Ptr<qv::INodeProperties> get_Properties() override { return properties_; }

  // Makes the stored Properties key match the collection, below whichever key the caller gives,
  // which need not be the one loaded from. Caption and icons are not written.
  void Save(int32_t hive, const std::string &key) override {
    static constexpr char source[] = "QorvNodeClass:Save";
    check_hive(hive, source);
    // Load never accepts an empty keyword, so an empty one here means that no load has succeeded
    // yet.
    if (keyword_.empty()) throw com::Error(com::err::invalid_call, source, "No node class is loaded");
    std::string path = properties_key(key, keyword_);
    std::vector<com::Ptr<qv::INodeProperty>> items = properties_of(properties_);
    settings::Changes changes;
    // The class key is queued before the Properties key below it, and both before the values they
    // are to hold.
    changes.create_key(class_key(key, keyword_));
    changes.create_key(path);
    settings::Key stored;
    // Properties removed from the collection must also leave the settings, or the next load would
    // bring them back. A name that differs only in letter case counts as still present and is not
    // deleted.
    if (settings::open_key(settings::Scope::machine, path, stored) == settings::Status::ok) {
      for (const std::string &name : stored.names()) {
        if (!holds(items, name)) changes.delete_value(path, name);
      }
    }
    for (const com::Ptr<qv::INodeProperty> &property : items) changes.set_value(path, property->get_Name(), property->get_Value());
    // Up to this call the changes are only collected, so an error raised earlier leaves the
    // settings as they were.
    settings::Status status = settings::apply(settings::Scope::machine, changes);
    // A property that cannot be stored gets its own error, apart from error 75 for a failed write,
    // because the caller can cure it by changing the property.
    if (status == settings::Status::invalid) throw com::Error(com::err::invalid_call, source, "A property the settings cannot hold");
    if (status != settings::Status::ok) throw com::Error(75, source, "The machine settings cannot be written");
  }

 private:
  static std::string text_value(const settings::Key &values, const std::string &name) {
    // A value that does not exist reads as "", the same as one stored empty.
    std::optional<settings::Value> value = values.typed_value(name);
    return value ? text_of(*value) : "";
  }
  // A node's own image, else the class's.
  std::string icon(const std::string &name, const char *suffix, const char *class_value) const {
    // The test is for existence, not content: a node image stored as "" still wins over the
    // class's image. An empty name goes straight to the class's.
    if (!name.empty() && icons_.has_value(name + suffix)) return text_value(icons_, name + suffix);
    return text_value(values_, class_value);
  }

  std::string keyword_;
  // Starts as an empty collection, so get_Properties has an object to return before the first
  // load.
  com::Ptr<qv::INodeProperties> properties_ = new_node_properties();
  // The class key's values and those of its Icons key, as the load found them.
  settings::Key values_, icons_;
};

}  // namespace

com::Ptr<qv::INodeClass> new_node_class() { return com::Ptr<qv::INodeClass>(new QorvNodeClass()); }

const com::ClassInfo node_class_class{
    {.clsid = com::Guid::of("{EF04DB86-9827-41D2-B66C-5357ABFDEDBF}"),
     .description = "QorvNodeClass Class",
     .progid = "QorvContextMenus.QorvNodeClass",
     .typelib = context_menus_typelib},
    &com::create_object<QorvNodeClass>};

}  // namespace objects
