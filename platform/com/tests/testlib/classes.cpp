// The classes of libComTestLib.so and their registration.
#include "com/library.h"
#include "holder.h"
#include "notifier.h"
#include "record.h"

namespace comtest {
namespace {

// The one class here that also names a type library and an application entry; the others leave
// those fields at their defaults.
const com::ClassInfo holder_class{
    {.clsid = com::Guid::of("{15813A5E-CF0A-4107-B80F-9126A00D341A}"),
     .description = "Holder Class",
     .progid = "ComTestLib.Holder.1",
     .version_independent_progid = "ComTestLib.Holder",
     .typelib = com::Guid::of("{8B5AFCE0-9AFE-4935-A0EB-EFD37A68F23C}"),
     .appid = com::Guid::of("{61014C11-134E-44A1-973D-D576EBD2133A}"),
     .appid_name = "ComTestLib",
     .executable = "ComTestLib.DLL"},
    &com::create_object<Holder>};

const com::ClassInfo notifier_class{
    {.clsid = com::Guid::of("{6A1D2E30-0B7C-4F37-9E55-3C1B7A9D0E21}"),
     .description = "Notifier Class",
     .progid = "ComTestLib.Notifier.1",
     .version_independent_progid = "ComTestLib.Notifier"},
    &com::create_object<Notifier>};

// Its description is complete although creating an object raises, so a failed creation can be told
// from an unknown class.
const com::ClassInfo broken_class{
    {.clsid = com::Guid::of("{6A1D2E31-0B7C-4F37-9E55-3C1B7A9D0E21}"),
     .description = "Broken Class",
     .progid = "ComTestLib.Broken.1",
     .version_independent_progid = "ComTestLib.Broken"},
    &com::create_object<Broken>};

// The class identifier is the constant that Record::class_id answers, so a travelling copy names
// the class registered here.
const com::ClassInfo record_class{
    {.clsid = record_clsid, .description = "Record Class", .progid = "ComTestLib.Record"},
    &com::create_object<Record>};

}  // namespace
}  // namespace comtest

// The library keeps pointers, which stay valid because the descriptions have static storage. A new
// class must be added to this list too.
QV_COM_LIBRARY(&comtest::holder_class, &comtest::notifier_class, &comtest::broken_class, &comtest::record_class)
