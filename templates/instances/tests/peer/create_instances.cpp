// create_instances <installation> <application> <template> <count>: makes a template server
// and creates an instantiated object of the template with that many instances, as the tree's
// menu action does; prints the object's instance ID, or "error <number> <description>".
#include <cstdio>
#include <string>

#include "com/basic.h"
#include "com/create.h"
#include "com/error.h"
#include "com/late_binding.h"

int main(int argc, char **argv) {
  if (argc != 5) return 2;
  try {
    com::Variant server = com::CreateObject("TemplateLib.AOObjectServer");
    const com::Variant made = com::call(server, "CreateIObject", std::string(argv[1]), std::string(argv[2]),
                                        std::string(argv[3]), std::string(), std::stoi(argv[4]), std::string(), false);
    std::printf("%s\n", com::CStr(made).c_str());
  } catch (const com::Error &error) {
    std::printf("error %d %s\n", error.number(), error.description().c_str());
  }
  return 0;
}
