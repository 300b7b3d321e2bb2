// Constants and small functions that the library's operations share.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace templatelib {

// The product's key in the machine settings, with the value InstallDir.
inline constexpr const char *product_key = "Software\\Haldrex\\Quorvane";
// Where the node classes of the tree are kept.
inline constexpr const char *node_classes_key = "Software\\Haldrex\\Quorvane\\Config Workbench\\Menus\\Node Classes";
// The node class whose property names the blank instance database below the installation.
inline constexpr const char *instance_folder_class = "NC_AOINSTANCE_FOLDER";
inline constexpr const char *blank_database_property = "Blank AOInstance Database";

// The ID of the root template row and of the three template folders below it.
inline constexpr const char *template_root = "TemplateLibRoot";
inline constexpr const char *application_objects_folder = "TemplateLibAppObjRoot";
inline constexpr const char *record_objects_folder = "TemplateLibConfigObjRoot";
inline constexpr const char *file_objects_folder = "TemplateLibFileObjRoot";
// The folder of the templates of a kind (records, files, application objects), which instances of
// them number under too; nullptr for groups, macros and any other kind.
const char *FolderOfKind(int32_t object_type);
// The key of the template-variable folder, and the parent of every top-level instance.
inline constexpr const char *variables_folder = "TemplateLibTVarsRoot";
inline constexpr const char *instances_root = "AObjectInstancesRoot";

// The one-character text that stands for no value (or for nothing changed).
inline constexpr std::string_view no_value_marker{"\0", 1};

// An application or installation directory as the library keeps it: a Windows-form one (drive
// letter, UNC) upper-cased, as the instance database stores them; a native path (beginning with
// "/") as given, because on Linux another case names another directory.
std::string DirectoryAsStored(std::string_view directory);

// The IDs of the two built-in variables InstanceNumber and LongInstanceNumber, whose values the
// generation supplies itself.
inline constexpr const char *instance_number_variable_id = "{00000000-0000-0000-0000-000000000001}";
inline constexpr const char *long_instance_number_variable_id = "{00000000-0000-0000-0000-000000000002}";

// The data-source kind of a variable whose value the user enters.
inline constexpr int32_t entered_value = 0;

// The installation directory (a string value InstallDir of the product key, up to its first
// NUL); "" when the key or value is missing or is no string.
std::string GetInstallDir();

// The path of the blank instance database: the installation directory and the node class's
// property (without one leading "\" or "/") when that file exists, else the property alone.
// A property that is an absolute path of an existing file is that path. Creating or loading the
// node class raises its errors; after that, failures give "".
std::string BlankInstanceDatabasePath();

// The 32 characters that template and variable names may not hold.
std::string InvalidNameCharacters();

}  // namespace templatelib
