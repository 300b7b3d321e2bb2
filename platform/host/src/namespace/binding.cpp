/*
 * Turns a path into an object read from the current model: a schema path gives a class, even one
 * the schema has no entry for, and another path must lead to a node.
 */
#include "com/object.h"
#include "host/namespace.h"
#include "namespace_object.h"

namespace host {

com::Ptr<qv::IADs> bind_object(std::string_view path) {
  ns::ParsedPath parsed;
  if (!ns::parse_path(path, parsed)) ns::no_object(path);
  std::shared_ptr<const ns::Model> model = ns::Model::current();
  if (parsed.schema) return com::Ptr<qv::IADs>(com::make<ns::SchemaClass>(*model, parsed.schema_class));
  size_t node = model->find(parsed.scheme, parsed.names);
  if (node == ns::no_node) ns::no_object(path);
  return com::Ptr<qv::IADs>(com::make<ns::NamespaceObject>(*model, node));
}

}  // namespace host
