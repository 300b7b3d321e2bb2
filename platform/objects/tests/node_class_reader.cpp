// A second process for the node-class tests: prints the value of one property of a node class
// loaded from the machine settings, or the error number it met.
#include <cstdio>

#include "com/create.h"
#include "com/error.h"
#include "interfaces/node_class.h"

int main(int argc, char **argv) {
  if (argc != 4) return 2;
  try {
    auto node_class = com::create<qv::INodeClass>("QorvContextMenus.QorvNodeClass");
    node_class->Load(qv::machine_hive, argv[1], argv[2]);
    std::printf("%s", node_class->get_Properties()->get_Item(com::Variant(argv[3]))->get_Value().c_str());
  } catch (const com::Error &error) {
    std::printf("error %d", error.number());
  }
  return 0;
}
