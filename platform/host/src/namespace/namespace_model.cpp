/*
 * Builds a tree of nodes from the settings keys below namespace_key and answers lookups on it by
 * folded path. Model::current takes a snapshot of the settings and builds a model only when that
 * snapshot is not the last one; the constructor then walks each key part by part and lets add_node
 * fill in what is missing. parse_path and key_of link the two forms of a place, with "/" in paths
 * and "\" in keys. Nodes and schema entries point into the snapshot, so the model holds it for as
 * long as it lives.
 */
#include "namespace_model.h"

#include <mutex>

#include "com/error.h"
#include "host/namespace.h"

namespace host::ns {
namespace {

constexpr std::string_view schemes[] = {"HALDREXNS", "PELLORYNS"};
constexpr std::string_view schema_name = "Schema";

bool same_text(std::string_view a, std::string_view b) { return folded(a) == folded(b); }

// The scheme as the namespace spells it, or "".
std::string_view known_scheme(std::string_view text) {
  for (std::string_view scheme : schemes) {
    if (same_text(scheme, text)) return scheme;
  }
  return {};
}

// Empty parts are kept, so "a//b" gives "a", "" and "b" and the callers can refuse them; an empty
// text gives one empty part. The parts are views, so text must outlive them.
std::vector<std::string_view> split(std::string_view text, char separator) {
  std::vector<std::string_view> parts;
  size_t start = 0;
  while (true) {
    size_t end = text.find(separator, start);
    parts.push_back(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
    if (end == std::string_view::npos) return parts;
    start = end + 1;
  }
}

}  // namespace

// Bytes outside A to Z are left alone, so accented letters that differ in case stay different.
std::string folded(std::string_view text) {
  std::string result(text);
  for (char &c : result) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return result;
}

bool parse_path(std::string_view path, ParsedPath &parsed) {
  size_t marker = path.find("://");
  if (marker == std::string_view::npos) return false;
  std::string_view scheme = known_scheme(path.substr(0, marker));
  if (scheme.empty()) return false;
  parsed = ParsedPath{std::string(scheme), {}, false, {}};
  std::string_view rest = path.substr(marker + 3);
  // The scheme alone is its root. Without this return, split would give one empty name and the
  // path would be refused.
  if (rest.empty()) return true;
  for (std::string_view name : split(rest, '/')) {
    if (name.empty()) return false;
    parsed.names.emplace_back(name);
  }
  // Exactly two names are needed: "Schema" alone, or with more than one name after it, stays an
  // ordinary object path.
  if (parsed.names.size() == 2 && same_text(parsed.names[0], schema_name)) {
    parsed.schema = true;
    parsed.schema_class = parsed.names[1];
  }
  return true;
}

std::string path_text(std::string_view scheme, const std::vector<std::string> &names) {
  std::string text = std::string(scheme) + "://";
  for (size_t i = 0; i < names.size(); ++i) text += (i > 0 ? "/" : "") + names[i];
  return text;
}

std::string key_of(std::string_view scheme, const std::vector<std::string> &names) {
  std::string key = std::string(namespace_key) + "\\" + std::string(scheme);
  for (const std::string &name : names) key += "\\" + name;
  return key;
}

Model::Model(std::shared_ptr<const settings::Snapshot> snapshot) : snapshot_(std::move(snapshot)) {
  // The roots must be in by_path_ before the keys are read, because each walk below starts at one.
  // They exist even without a snapshot.
  for (std::string_view scheme : schemes) {
    Node root;
    root.name = root.scheme = std::string(scheme);
    by_path_.emplace(folded(scheme), nodes_.size());
    nodes_.push_back(std::move(root));
  }
  if (!snapshot_) return;
  const std::string prefix = folded(namespace_key) + "\\";
  for (const settings::Snapshot::Entry &entry : snapshot_->keys()) {
    // The "\" at the end of prefix keeps out keys whose first part merely begins like the
    // namespace key, and the size test drops the namespace key itself.
    if (entry.path.size() <= prefix.size() || folded(entry.path.substr(0, prefix.size())) != prefix) continue;
    std::vector<std::string_view> parts = split(std::string_view(entry.path).substr(prefix.size()), '\\');
    // A class lies directly below the namespace key, beside the schemes, so it belongs to no
    // scheme and gets no node.
    if (parts.size() == 2 && same_text(parts[0], schema_name)) {
      schema_.emplace(folded(parts[1]), &entry.key);
      continue;
    }
    // Must come before by_path_.at below, which throws for a scheme that has no root.
    if (known_scheme(parts[0]).empty()) continue;
    bool whole = true;
    for (std::string_view part : parts) whole = whole && !part.empty();
    if (!whole) continue;
    std::string path = folded(parts[0]);
    size_t at = by_path_.at(path);
    // A key for A\B read before one for A makes a node for A whose key stays nullptr until an
    // entry of its own is read.
    for (size_t i = 1; i < parts.size(); ++i) {
      path += "\\" + folded(parts[i]);
      auto found = by_path_.find(path);
      at = found != by_path_.end() ? found->second : add_node(at, std::string(parts[i]), path);
    }
    // When two entries differ only in case they share one node, and the first one supplies its
    // key.
    if (nodes_[at].key == nullptr) nodes_[at].key = &entry.key;
  }
}

// Nodes refer to each other by index because push_back may move them: a reference to the parent
// taken before it could dangle.
size_t Model::add_node(size_t parent, std::string name, const std::string &folded_path) {
  Node node;
  node.name = std::move(name);
  node.scheme = nodes_[parent].scheme;
  node.names = nodes_[parent].names;
  node.names.push_back(node.name);
  node.parent = parent;
  size_t index = nodes_.size();
  nodes_.push_back(std::move(node));
  nodes_[parent].children.push_back(index);
  by_path_.emplace(folded_path, index);
  return index;
}

std::shared_ptr<const Model> Model::current() {
  static std::mutex mutex;
  static std::shared_ptr<const Model> last;
  std::shared_ptr<const settings::Snapshot> snapshot;
  settings::Status status = settings::read_snapshot(settings::Scope::machine, snapshot);
  // Missing settings are no error: the constructor accepts a null snapshot and leaves just the
  // roots.
  if (status != settings::Status::ok && status != settings::Status::missing) {
    throw com::Error(err_no_object, "Namespace",
                     "The namespace in " + settings::scope_file(settings::Scope::machine) + " cannot be read");
  }
  std::lock_guard lock(mutex);
  // Snapshots are compared by pointer, not by content. A replaced model lives on until its last
  // holder lets go of it, so callers can go on using the one they have.
  if (!last || last->snapshot_ != snapshot) last = std::shared_ptr<const Model>(new Model(std::move(snapshot)));
  return last;
}

// Must join the folded parts just as the constructor does, or no object would be found.
size_t Model::find(std::string_view scheme, const std::vector<std::string> &names) const {
  std::string path = folded(scheme);
  for (const std::string &name : names) path += "\\" + folded(name);
  auto found = by_path_.find(path);
  return found == by_path_.end() ? no_node : found->second;
}

// The pointer leads into the snapshot, so the caller must hold the model while using it.
const settings::Key *Model::schema(std::string_view class_name) const {
  auto found = schema_.find(folded(class_name));
  return found == schema_.end() ? nullptr : found->second;
}

void no_object(std::string_view path) {
  throw com::Error(err_no_object, "Namespace", "No namespace object is named \"" + std::string(path) + "\"");
}

// An absent property gives "", the same as one stored with an empty text.
std::string property_text(const settings::Key &key, std::string_view name) {
  std::optional<settings::Value> value = key.typed_value(name);
  if (!value) return {};
  return value->type == settings::ValueType::dword ? std::to_string(value->number) : value->text;
}

std::vector<std::string> property_names(const settings::Key &key) {
  std::vector<std::string> names = key.names();
  std::erase_if(names, [](const std::string &name) { return name == "@"; });
  return names;
}

std::string class_of(const Node &node) {
  return node.key != nullptr ? node.key->value("@").value_or(std::string()) : std::string();
}

}  // namespace host::ns
