// libQorvTreeLib.so: the configuration tree control, QorvTreeLib.QorvTree.
#include "com/class_factory.h"
#include "com/library.h"
#include "host/QorvTree.h"

namespace {

// Describes the one class this library offers and pairs it with the function that creates it. The
// class and type library ids differ only in their first group, so take care not to swap them.
const com::ClassInfo qorv_tree_class{{.clsid = com::Guid::of("{4C6EB84A-3812-11D4-91A7-0050DA2B1839}"),
                                      .description = "QorvTree Control",
                                      .progid = "QorvTreeLib.QorvTree",
                                      .threading_model = "Apartment",
                                      .typelib = com::Guid::of("{4C6EB845-3812-11D4-91A7-0050DA2B1839}")},
                                     &com::create_object<qorvtree::QorvTree>};

}  // namespace

QV_COM_LIBRARY(&qorv_tree_class)
