// QVUtilityLauncher: the utility launcher, a multi-use local server in the multithreaded
// apartment, which ends once no client holds one of its objects and every launch has fired its
// event. -RegServer and -UnregServer write and remove its registration.
#include "CLauncher.h"
#include "com/local_server.h"

int main(int argc, char **argv) {
  const com::ClassInfo *classes[] = {&launcher::launcher_class};
  return com::serve_classes(argc, argv, classes, com::ApartmentKind::multi);
}
