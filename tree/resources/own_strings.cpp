// The tree's own string table: the fallback of its module's texts when the resource store
// cannot answer. 1049 to 1051 are the store's alone.
#include <cstdint>
#include <map>
#include <string>

#include "localization/localization_functions.h"

// Looks a text up by its number in a fixed table and returns a copy with its %s places still
// unfilled; filling them is left to the caller. The order of the %s places is therefore part of
// the contract: SetCWFrame passes a line break and then the error's description for 1001, so
// swapping the two would garble the box.
std::string localization::OwnString(int32_t id) {
  // Built on the first call and kept for the later ones. An id entered twice would lose one of its
  // texts without any error. The double and trailing spaces belong to the texts: the branch tests
  // compare filled-in results such as "Value = ' 7 '" exactly.
  static const std::map<int32_t, std::string> table = {
      {1000, "Error, SetParentFrame does not support ICWFrame"},
      {1001, "Error setting Config Bench frame %s  %s "},
      {1002, "Object %s is referenced.  %sDo you want to rename the Object?"},
      {1003, "Name  %s  already exists"},
      {1005, "Qvapp already loaded"},
      {1006, "Invalid Qvapp  %s "},
      {1007, "Invalid Qorv  %s "},
      {1008, "Application Objects already loaded"},
      {1009, "Error loading Application Objects %s  %s "},
      {1010, "Error loading Application Objects"},
      {1011, "System Constant =' %s '"},
      {1012, "Application Constant =' %s '"},
      {1013, "Value = ' %s '"},
      {1014, "IMenuAction Interface not supported for  %s  (  %s )"},
      {1015, "Select Display fields for  %s "},
      {1016, "The task must be reloaded into the tree before the new display fields take effect.  Reload Task ?"},
      {1017, "Reload Task"},
      {1018, "Enter Application Constant Value for  %s "},
      {1019, "Application Constant"},
      {1020, "Shell Action: File  %s  not found"},
      {1021, "Failure to Create Config Bench Frame %s "},
      {1022, "&OK"},
      {1023, "Node Properties"},
      {1024, "Application Object Instance Display Properties"},
      {1025, "Cancel"},
      {1026, "Instance Number"},
      {1027, "Instance Description"},
      {1028, "Instance Key"},
      {1029, "Instance Base Description"},
      {1030, "Instance Base Name"},
      {1031, "Class Description"},
      {1032, "Class Name"},
      {1033, "Instance Node ToolTip"},
      {1034, "Instance Node Display"},
      {1035, "Object Node ToolTip"},
      {1036, "Object Node Display"},
      {1037, "Delimiter:"},
      {1038, "Display Field Delimiter:"},
      {1039, "Prompt"},
      {1040, "Property"},
      {1041, "Variable %s is referenced.  Do you want to rename the Template Variable and update all configuration that "
             "uses it?"},
      {1042, "Error, Container did not create control %s"},
      {1060, "Shell Action: Program  %s  is not in the installation's bin directory"},
  };
  auto found = table.find(id);
  // An id without an entry, such as 1004 or 1050, gives an empty string and no error.
  return found == table.end() ? std::string() : found->second;
}
