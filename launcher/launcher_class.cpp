/*
 * Ties the launcher's registration data to the function that creates a CLauncher, so that its
 * identifiers and its factory are found in one constant object.
 */
#include "CLauncher.h"

namespace launcher {

// The extern declaration in CLauncher.h gives this constant external linkage; without that
// include, a const at namespace scope would be private to this file and other files could not link
// to it.
const com::ClassInfo launcher_class{{.clsid = com::Guid::of("{6BE98590-87A6-11D1-9B6C-0020AF1E9F09}"),
                                     .description = "Launcher Class",
                                     .progid = "Launcher.Launcher.1",
                                     .version_independent_progid = "Launcher.Launcher",
                                     .server = com::Server::local,
                                     .instancing = com::Instancing::multi_use,
                                     .typelib = com::Guid::of("{6BE98582-87A6-11D1-9B6C-0020AF1E9F09}"),
                                     .typelib_name = "QVUTILITYLAUNCHERLib",
                                     .appid = com::Guid::of("{6BE98583-87A6-11D1-9B6C-0020AF1E9F09}"),
                                     .appid_name = "QVUtilityLauncher",
                                     .executable = "QVUtilityLauncher.EXE"},
                                    &com::create_object<CLauncher>};

}  // namespace launcher
