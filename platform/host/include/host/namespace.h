// The host's namespace: objects bound by paths "HALDREXNS://Name/Name..." (and "PELLORYNS://..."),
// kept in the machine scope of the settings store below namespace_key. An object is a key
// (<scheme>\<name>\<name>...): its default value is its class, its other values its properties
// in their order, its subkeys its children in the order of the file. namespace_key\Schema\<Class>
// holds the class's MandatoryProperties and OptionalProperties, each a list at ",".
//
// Clients read through bound objects (IADs, IADsContainer, IADsClass); IADs.SetInfo commits
// property values and announces nothing. The changes below commit and then announce themselves
// to every tree through the namespace relay of Sablecast.AOEventServer.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "interfaces/namespace_objects.h"

namespace host {

inline constexpr std::string_view namespace_key = "Software\\Haldrex\\Quorvane\\Config Workbench\\Namespace";
inline constexpr std::string_view default_root = "HALDREXNS://";

// The run-time error of a path that names nothing (its description names the path).
inline constexpr int32_t err_no_object = 432;

// The object of path: "<scheme>://" alone is the root of the scheme (class "Namespace"), then
// names at "/", matched in any case; "<scheme>://Schema/<Class>" is a class of the schema
// (IADsClass too). 432 for another scheme, an empty name, or a path that names nothing.
com::Ptr<qv::IADs> bind_object(std::string_view path);

enum class ChangeResult {
  done,
  refused,        // nothing changed or announced; reason says why
  not_announced,  // changed, but the relay was not reached; reason says why
};

struct ChangeOutcome {
  ChangeResult result = ChangeResult::done;
  std::string reason;
};

using Properties = std::vector<std::pair<std::string, std::string>>;

// A new object name below the object parent_path, of class_name, with its properties in order;
// announced as added (code 2).
ChangeOutcome add_object(std::string_view parent_path, std::string_view name, std::string_view class_name,
                         const Properties &properties = {});
// One property of an object; announced as changed (code 1) with the new and the old value.
ChangeOutcome set_property(std::string_view path, std::string_view name, std::string_view value);
// Gives an object (with everything below it) a new name, listing it after its siblings;
// announced as renamed (code 4).
ChangeOutcome rename_object(std::string_view path, std::string_view new_name);
// Removes an object's entries with everything below them; no file or directory is touched.
// Announced as deleted (code 3).
ChangeOutcome delete_object(std::string_view path);

// The objects below path (the root of a scheme included), depth first, one a line indented two
// blanks a level: the name (a root: its path), " (" class ")" and " Name=Value" per property.
std::string listing(std::string_view path = default_root);

}  // namespace host
