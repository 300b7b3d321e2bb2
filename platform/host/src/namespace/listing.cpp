/*
 * Writes an object and what lies below it as indented text, one line for each object, all from one
 * model so that the lines agree. A schema path is answered as a missing object.
 */
#include "host/namespace.h"
#include "namespace_model.h"

namespace host {
namespace {

// Goes depth first with two spaces for each level, so a grandchild of the listed object is
// indented by four.
void list_node(const ns::Model &model, size_t index, size_t depth, std::string &text) {
  const ns::Node &node = model.node(index);
  text += std::string(2 * depth, ' ');
  if (node.parent == ns::no_node) {
    text += ns::path_text(node.scheme, {}) + " (Namespace)";
  } else {
    text += node.name + " (" + ns::class_of(node) + ")";
  }
  // Values stored on a root's own key are not listed.
  if (node.key != nullptr && node.parent != ns::no_node) {
    for (const std::string &name : ns::property_names(*node.key)) {
      text += " " + name + "=" + ns::property_text(*node.key, name);
    }
  }
  text += "\n";
  for (size_t child : node.children) list_node(model, child, depth + 1, text);
}

}  // namespace

std::string listing(std::string_view path) {
  ns::ParsedPath parsed;
  if (!ns::parse_path(path, parsed) || parsed.schema) ns::no_object(path);
  std::shared_ptr<const ns::Model> model = ns::Model::current();
  size_t node = model->find(parsed.scheme, parsed.names);
  if (node == ns::no_node) ns::no_object(path);
  std::string text;
  list_node(*model, node, 0, text);
  return text;
}

}  // namespace host
