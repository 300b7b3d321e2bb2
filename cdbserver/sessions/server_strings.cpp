// The server's own string table, which the resource store's texts take precedence over.
#include "localization/localization_functions.h"

namespace localization {

std::string OwnString(int32_t id) {
  switch (id) {
    case 1000: return "Error Editing Tag";
    case 1001: return "Error inserting.  Databases must be resequenced.";
    case 1002: return "Unknown Error";
    case 1003: return "Formatting Records ...   %s ";
    case 1004: return "Writing Record  %s ";
    case 1005: return "Record  %s  has an invalid Field Value for  %s .  Do you want to correct it?";
    case 1006: return "Error  %s : %s  %s Source: %s  %s Trapped in: %s ";
    case 1007: return "Unknown Error: %s  %s Source: %s ";
    case 1008: return "Record  %s  of  %s ";
    default: return "";
  }
}

}  // namespace localization
