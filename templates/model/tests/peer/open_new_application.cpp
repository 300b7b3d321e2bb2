// open_new_application <application> <start file> <answer file> [<name>]: makes a template
// server, waits until the start file is there, makes a record template of the application (which
// opens its instance database) and writes the number of its properties, or "Nothing", to the
// answer file. Given a name, it stores templates of that name followed by 1 to 20 instead and
// writes the names read back, one a line.
#include <unistd.h>

#include <fstream>
#include <string>

#include "com/basic.h"
#include "com/create.h"
#include "com/error.h"
#include "com/late_binding.h"

int main(int argc, char **argv) {
  if (argc != 4 && argc != 5) return 2;
  std::string answer;
  try {
    com::Variant server = com::CreateObject("TemplateLib.AOObjectServer");
    while (::access(argv[2], F_OK) != 0) ::usleep(1000);
    if (argc == 4) {
      com::Variant object = com::call(server, "Create", std::string(argv[1]), "Pump", "", 0);
      answer = object.object() ? std::to_string(com::CLng(com::get(com::get(object, "Properties"), "Count"))) : "Nothing";
    }
    for (int i = 1; argc == 5 && i <= 20; ++i) {
      com::Variant object = com::call(server, "Create", std::string(argv[1]), argv[4] + std::to_string(i), "", 0);
      com::Variant stored = com::call(server, "UpdateObject", object);
      answer += (stored.object() ? com::CStr(com::get(stored, "ClassName")) : "Nothing") + "\n";
    }
  } catch (const com::Error &error) {
    answer = "error " + std::to_string(error.number()) + " " + error.description();
  }
  std::ofstream(argv[3]) << answer;
  return 0;
}
