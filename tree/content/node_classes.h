// The node classes of the configuration tree (tag item 0 of every node, the keyword under which
// its node class is kept) and the separators of node keys.
#pragma once

#include <cstdint>

namespace qorvtree {

inline constexpr char NC_ADsNode[] = "NC_ADsNode";
inline constexpr char NC_LOADING[] = "NC_LOADING";
inline constexpr char NC_APPLICATION[] = "NC_APPLICATION";
inline constexpr char NC_TASKGROUP[] = "NC_TASKGROUP";
inline constexpr char NC_TASK[] = "NC_TASK";
inline constexpr char NC_DOMAIN[] = "NC_DOMAIN";
inline constexpr char NC_TABLE[] = "NC_TABLE";
inline constexpr char NC_RECORD[] = "NC_RECORD";
inline constexpr char NC_CONTINUATION[] = "NC_CONTINUATION";
inline constexpr char NC_FILETABLE[] = "NC_FILETABLE";
inline constexpr char NC_FILE[] = "NC_FILE";
inline constexpr char NC_PRGFILE[] = "NC_PRGFILE";
inline constexpr char NC_MLPROC[] = "NC_MLPROC";
inline constexpr char NC_GRAPHICS_FOLDER[] = "NC_GRAPHICS_FOLDER";
inline constexpr char NC_GRAPHICS_FILE[] = "NC_GRAPHICS_FILE";
inline constexpr char NC_VANTRIX_FOLDER[] = "NC_VANTRIX_FOLDER";
inline constexpr char NC_VANTRIX_FILE[] = "NC_VANTRIX_FILE";
inline constexpr char NC_SOLMERE_FOLDER[] = "NC_SOLMERE_FOLDER";
inline constexpr char NC_SOLMERE_FILE[] = "NC_SOLMERE_FILE";
inline constexpr char NC_AO_ROOT[] = "NC_AO_ROOT";
inline constexpr char NC_AO_FOLDER[] = "NC_AO_FOLDER";
inline constexpr char NC_CFGOBJ_FOLDER[] = "NC_CFGOBJ_FOLDER";
inline constexpr char NC_FILEOBJ_FOLDER[] = "NC_FILEOBJ_FOLDER";
inline constexpr char NC_TVAR_FOLDER[] = "NC_TVAR_FOLDER";
inline constexpr char NC_APPOBJECT[] = "NC_APPOBJECT";
inline constexpr char NC_CFGOBJECT[] = "NC_CFGOBJECT";
inline constexpr char NC_FILEOBJECT[] = "NC_FILEOBJECT";
inline constexpr char NC_GROUPOBJECT[] = "NC_GROUPOBJECT";
inline constexpr char NC_MACROOBJECT[] = "NC_MACROOBJECT";
inline constexpr char NC_MACROOBJ_FOLDER[] = "NC_MACROOBJ_FOLDER";
inline constexpr char NC_TEMPLATE_VAR[] = "NC_TEMPLATE_VAR";
inline constexpr char NC_APPCONSTANT[] = "NC_APPCONSTANT";
inline constexpr char NC_APPCONSTANTS_FOLDER[] = "NC_APPCONSTANTS_FOLDER";
inline constexpr char NC_AOINSTANCE_FOLDER[] = "NC_AOINSTANCE_FOLDER";
inline constexpr char NC_APPOBJ_INSTANCE[] = "NC_APPOBJ_INSTANCE";
inline constexpr char NC_CFGOBJ_INSTANCE[] = "NC_CFGOBJ_INSTANCE";
inline constexpr char NC_FILEOBJ_INSTANCE[] = "NC_FILEOBJ_INSTANCE";
inline constexpr char NC_GROUPOBJ_INSTANCE[] = "NC_GROUPOBJ_INSTANCE";
inline constexpr char NC_MACROOBJ_INSTANCE[] = "NC_MACROOBJ_INSTANCE";
inline constexpr char NC_TVAR_INSTANCE[] = "NC_TVAR_INSTANCE";
inline constexpr char NC_INSTANCE_MARKER[] = "NC_INSTANCE_MARKER";
inline constexpr char NC_TAG[] = "NC_TAG";
inline constexpr char NC_QORV[] = "NC_QORV";

// Node keys: the application's own part follows the first "::"; "/" separates the levels below
// an application; "!" a table's key from a row or file selection; "@" ends a continuation key;
// "||" separates the parts of application-object keys.
inline constexpr char application_separator[] = "::";
inline constexpr char level_separator[] = "/";
inline constexpr char selection_separator[] = "!";
inline constexpr char continuation_separator[] = "@";
inline constexpr char ao_separator[] = "||";
inline constexpr char placeholder_name[] = "PlaceHolder";
inline constexpr char continuation_suffix[] = "More=More";
inline constexpr char continuation_text[] = "(More)";
inline constexpr char file_selection[] = "$FILENAME=";
inline constexpr char row_selection[] = "$ROW=";

// The fixed keys of the application-object branch, which the template library shares as the
// container and parent identifiers of its top-level templates, and the instance root's.
inline constexpr char ao_root[] = "TemplateLibRoot";
inline constexpr char ao_tvars_root[] = "TemplateLibTVarsRoot";
inline constexpr char ao_config_root[] = "TemplateLibConfigObjRoot";
inline constexpr char ao_file_root[] = "TemplateLibFileObjRoot";
inline constexpr char ao_appobj_root[] = "TemplateLibAppObjRoot";
inline constexpr char ao_instances_root[] = "AObjectInstancesRoot";

// The items of a node tag (a Variant array 0 To 8).
enum NodeTagItem : int32_t {
  tag_class = 0,
  tag_loaded = 1,
  tag_ads_class = 2,
  tag_server = 3,
  tag_identifier = 4,
  tag_path = 5,
  tag_tooltip = 6,
  tag_display_name = 7,
  tag_view_domain = 8,
};

}  // namespace qorvtree
