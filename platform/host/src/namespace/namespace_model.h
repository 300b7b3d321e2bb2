// The namespace as one reading of the machine settings shows it: the objects of each scheme as a
// tree, found by path in any case, and the classes of the schema. A model is built once for each
// snapshot of the settings file, so binding does not read the file again while it is unchanged.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "settings/settings.h"

namespace host::ns {

inline constexpr size_t no_node = static_cast<size_t>(-1);

// ASCII letters in lower case, as the settings store compares keys.
std::string folded(std::string_view text);

// A path taken apart: the scheme as the namespace spells it ("HALDREXNS"), the names, and for
// "<scheme>://Schema/<Class>" the class.
struct ParsedPath {
  std::string scheme;
  std::vector<std::string> names;
  bool schema = false;
  std::string schema_class;
};

// False for a path of another scheme, without "://", or with an empty name.
bool parse_path(std::string_view path, ParsedPath &parsed);

// scheme "://" and the names joined at "/".
std::string path_text(std::string_view scheme, const std::vector<std::string> &names);

// The settings key of an object of scheme with names.
std::string key_of(std::string_view scheme, const std::vector<std::string> &names);

struct Node {
  std::string name;                      // as stored; the scheme for a root
  std::string scheme;
  std::vector<std::string> names;        // from the root down, as stored
  const settings::Key *key = nullptr;    // nullptr for a key that only keys below it imply
  size_t parent = no_node;
  std::vector<size_t> children;          // in the order of the file
};

class Model {
 public:
  // The model of the machine settings as they are now; 432 when they cannot be read.
  static std::shared_ptr<const Model> current();

  // The node of the object, a root when names is empty; no_node when there is none.
  size_t find(std::string_view scheme, const std::vector<std::string> &names) const;
  const Node &node(size_t index) const { return nodes_[index]; }
  // The schema entry of a class (any case), or nullptr.
  const settings::Key *schema(std::string_view class_name) const;

 private:
  explicit Model(std::shared_ptr<const settings::Snapshot> snapshot);
  size_t add_node(size_t parent, std::string name, const std::string &folded_path);

  std::shared_ptr<const settings::Snapshot> snapshot_;
  std::vector<Node> nodes_;
  std::unordered_map<std::string, size_t> by_path_;  // folded "scheme\name\name"
  std::unordered_map<std::string, const settings::Key *> schema_;
};

// 432 naming the path.
[[noreturn]] void no_object(std::string_view path);

// A property's text as the namespace answers it: a string as stored, a number in decimal.
std::string property_text(const settings::Key &key, std::string_view name);
// The names of an object's properties, in order (its class excluded).
std::vector<std::string> property_names(const settings::Key &key);
// An object's class ("" for a key without one).
std::string class_of(const Node &node);

}  // namespace host::ns
