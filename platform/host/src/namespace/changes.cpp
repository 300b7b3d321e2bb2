// The changes of the namespace that its users make (the workbench, the namespace commands,
// qvnamespace): each is checked, committed under the settings file's lock with the conditions it
// was checked on, and then announced.
#include "announcer.h"
#include "com/error.h"
#include "host/namespace.h"
#include "interfaces/namespace_events.h"
#include "namespace_model.h"
#include "names.h"

namespace host {
namespace {

// Classes the tree compares exactly, in its spelling: one written in another case is stored so.
constexpr std::string_view tree_classes[] = {"Qvapp", "Qorv", "Workspaces", "Workspace",
                                             "Tag_Explorers", "Reference_Container", "Reference_Object"};

ChangeOutcome refused(std::string reason) { return ChangeOutcome{ChangeResult::refused, std::move(reason)}; }

std::string quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

// One object together with the model it was found in. The shared pointer keeps that model alive,
// since node is only an index into it. The accessors need a node other than no_node, which locate
// ensures when it returns nothing.
struct Target {
  std::shared_ptr<const ns::Model> model;
  size_t node = ns::no_node;

  const ns::Node &object() const { return model->node(node); }
  std::string path() const { return ns::path_text(object().scheme, object().names); }
  std::string key() const { return ns::key_of(object().scheme, object().names); }
  bool root() const { return object().parent == ns::no_node; }
};

// The object of path, or why there is none to change.
std::optional<std::string> locate(std::string_view path, bool root_allowed, Target &target) {
  ns::ParsedPath parsed;
  // A path that cannot be parsed, or one into the schema, leaves node at no_node and so gets the
  // same answer as a missing object.
  if (ns::parse_path(path, parsed) && !parsed.schema) {
    target.model = ns::Model::current();
    target.node = target.model->find(parsed.scheme, parsed.names);
  }
  if (target.node == ns::no_node) return "No namespace object is named " + quoted(path);
  if (!root_allowed && target.root()) return "The root " + quoted(target.path()) + " cannot be renamed or deleted";
  return std::nullopt;
}

// Why name cannot be the name of a child of parent (other than except), or nothing.
std::optional<std::string> name_fault(const Target &parent, std::string_view name, size_t except = ns::no_node) {
  if (std::optional<std::string> fault = ns::object_name_fault(name)) return fault;
  // parse_path takes Schema/<Class> for a schema path, so the direct children of an object named
  // Schema below a root could not be reached by locate or bind_object.
  if (parent.root() && ns::folded(name) == "schema") {
    return "\"Schema\" names the schema of the namespace, not an object below its root";
  }
  for (size_t child : parent.object().children) {
    const std::string &taken = parent.model->node(child).name;
    // Compared folded, so "Docs" is refused beside "docs". except lets a rename that changes only
    // the case pass over the object itself.
    if (child != except && ns::folded(taken) == ns::folded(name)) {
      return quoted(parent.path()) + " already holds an object named " + quoted(taken);
    }
  }
  return std::nullopt;
}

// For example "QVAPP" gives "Qvapp", while a class outside the list is stored as it was given.
std::string stored_class(std::string_view class_name) {
  for (std::string_view known : tree_classes) {
    if (ns::folded(known) == ns::folded(class_name)) return std::string(known);
  }
  return std::string(class_name);
}

// Writes the changes in one apply and announces them only when that succeeded. conflict is the
// reason given when a required condition no longer holds. A failed announcement gives
// not_announced and not refused, because the file has already been changed by then.
ChangeOutcome commit(const settings::Changes &changes, ns::Announcement announcement, const std::string &conflict) {
  settings::Status status = settings::apply(settings::Scope::machine, changes);
  if (status == settings::Status::conflict) return refused(conflict);
  if (status != settings::Status::ok) {
    return refused("The namespace in " + settings::scope_file(settings::Scope::machine) + " cannot be written");
  }
  if (std::optional<std::string> fault = ns::announce(std::move(announcement))) {
    return ChangeOutcome{ChangeResult::not_announced, *fault};
  }
  return {};
}

// Turns a com::Error thrown while a change is prepared or written, such as the one Model::current
// throws for unreadable settings, into a refusal. announce catches its own com::Error, so a relay
// failure after the write does not end up here as a refusal.
template <class Change>
ChangeOutcome guarded(Change change) {
  try {
    return change();
  } catch (const com::Error &error) {
    return refused(error.description());
  }
}

const std::string changed_meanwhile = "The namespace was changed meanwhile: nothing was changed";

}  // namespace

// Checks the parent, the name, the class and each property before any change is built, so one bad
// property refuses the whole addition. The parent may be a root.
ChangeOutcome add_object(std::string_view parent_path, std::string_view name, std::string_view class_name,
                         const Properties &properties) {
  return guarded([&] {
    Target parent;
    if (std::optional<std::string> fault = locate(parent_path, true, parent)) return refused(*fault);
    if (std::optional<std::string> fault = name_fault(parent, name)) return refused(*fault);
    if (class_name.empty()) return refused("A namespace object needs a class");
    if (std::optional<std::string> fault = ns::value_fault(class_name)) return refused(*fault);
    for (const auto &[property, value] : properties) {
      std::optional<std::string> fault = ns::property_name_fault(property);
      if (!fault) fault = ns::value_fault(value);
      if (fault) return refused(*fault);
    }
    std::vector<std::string> names = parent.object().names;
    names.emplace_back(name);
    const std::string key = ns::key_of(parent.object().scheme, names), stored = stored_class(class_name);
    settings::Changes changes;
    // A root is in the model even when the file has no key for it, so its key is not required.
    // Another parent must still be there at the write, or the new object would land below one
    // deleted meanwhile.
    if (!parent.root()) changes.require_key(parent.key());
    // name_fault saw only the model; this covers an object of the same name added between that
    // reading and the write.
    changes.require_no_key(key);
    // The class goes under "@", where class_of reads it; property_name_fault refuses that name, so
    // no property can overwrite it.
    changes.set_value(key, "@", stored);
    for (const auto &[property, value] : properties) changes.set_value(key, property, value);
    // The fields are positional: after the class come the property, the new value and the old
    // value. An addition has no property and sends the name as its new value.
    return commit(changes,
                  {qv::NS_NODE_ADDED, ns::path_text(parent.object().scheme, names), stored, "", std::string(name), ""},
                  changed_meanwhile);
  });
}

ChangeOutcome set_property(std::string_view path, std::string_view name, std::string_view value) {
  return guarded([&] {
    Target target;
    if (std::optional<std::string> fault = locate(path, false, target)) return refused(*fault);
    std::optional<std::string> fault = ns::property_name_fault(name);
    if (!fault) fault = ns::value_fault(value);
    if (fault) return refused(*fault);
    std::string property(name), old_value;
    // An object that only keys below it imply has no key to read: the name is then used as given
    // and the old value stays empty.
    if (const settings::Key *key = target.object().key) {
      for (const std::string &stored : ns::property_names(*key)) {
        // Keeps the spelling already stored: setting "path" where the file has "Path" writes and
        // announces "Path".
        if (ns::folded(stored) == ns::folded(name)) property = stored;
      }
      old_value = ns::property_text(*key, name);
    }
    settings::Changes changes;
    // Without this condition, setting a value could bring back an object deleted since the model
    // was read.
    changes.require_key(target.key());
    changes.set_value(target.key(), property, value);
    return commit(changes,
                  {qv::NS_PROPERTY_CHANGED, target.path(), ns::class_of(target.object()), property, std::string(value),
                   old_value},
                  changed_meanwhile);
  });
}

// Gives the object a new last name below the same parent. The checks that need no siblings come
// first, so even an unchanged name must pass them; the siblings are looked at only when the name
// differs.
ChangeOutcome rename_object(std::string_view path, std::string_view new_name) {
  return guarded([&] {
    Target target;
    if (std::optional<std::string> fault = locate(path, false, target)) return refused(*fault);
    const std::string old_name = target.object().name;
    if (std::optional<std::string> fault = ns::object_name_fault(new_name)) return refused(*fault);
    // The comparison is exact: the same spelling writes and announces nothing, while a change of
    // case goes on.
    if (new_name == old_name) return ChangeOutcome{};
    // locate has refused roots, so the parent index is a real one. It belongs to the target's
    // model, which is therefore shared and not read again.
    Target parent{target.model, target.object().parent};
    if (std::optional<std::string> fault = name_fault(parent, new_name, target.node)) return refused(*fault);
    std::vector<std::string> names = parent.object().names;
    names.emplace_back(new_name);
    const std::string new_key = ns::key_of(target.object().scheme, names);
    settings::Changes changes;
    changes.require_key(target.key());
    // A new spelling of the same name is the same key: only another name must be free.
    if (ns::folded(new_name) != ns::folded(old_name)) changes.require_no_key(new_key);
    changes.move_key(target.key(), new_key);
    // The path is still the one before the rename, since target looks at the model read earlier.
    // The new name is sent as the new value and the old name as the old value.
    return commit(changes,
                  {qv::NS_NODE_RENAMED, target.path(), ns::class_of(target.object()), "", std::string(new_name),
                   old_name},
                  changed_meanwhile);
  });
}

// The announcement is built from the model read before the removal, so the path, class and name of
// the deleted object are still at hand; the name is sent as the old value.
ChangeOutcome delete_object(std::string_view path) {
  return guarded([&] {
    Target target;
    if (std::optional<std::string> fault = locate(path, false, target)) return refused(*fault);
    settings::Changes changes;
    changes.require_key(target.key());
    changes.remove_key(target.key());
    return commit(changes,
                  {qv::NS_NODE_DELETED, target.path(), ns::class_of(target.object()), "", "", target.object().name},
                  changed_meanwhile);
  });
}

}  // namespace host
