// The resource store classes and their registration.
#include "com/library.h"
#include "interfaces/resource_store.h"
#include "resource_table.h"

namespace resources {
namespace {

// The texts that the store's global table holds, which no module names.
constexpr const char *global_module = "Global";
// The descriptions that Lumitext.Default and its localized ProgIDs give.
constexpr const char *descriptions_module = "Lumitext";

// Being noreturn, it lets the callers use the optional straight after their check.
[[noreturn]] void not_found(const char *source, int32_t id) {
  throw com::Error(com::err::invalid_call, source, "No resource text " + std::to_string(id));
}

// Each object has its own tables, so a module's file is read once per object and the texts stay as
// read until the object goes.
class ResourceStrings final : public com::Object<ResourceStrings, qv::IResourceStrings> {
 public:
  std::string getresourcestring(int16_t id) override {
    std::optional<std::string> text = tables_.text(descriptions_module, id);
    if (!text) not_found("Lumitext.Default", id);
    return *text;
  }

 private:
  ResourceTables tables_;
};

class ResourceStore final : public com::Object<ResourceStore, qv::IResourceStore> {
 public:
  // The language argument is ignored. The caller's text is assigned only after a successful
  // lookup, so it keeps its old value when the error is raised.
  void GetModuleString(const std::string &module, int32_t id, int32_t, std::string &text) override {
    std::optional<std::string> found = tables_.text(module, id);
    if (!found) not_found("QVRESOURCESTORE.QVResources", id);
    text = *found;
  }
  // Works like GetModuleString with the module fixed, so global texts come from a table file of
  // their own.
  void GetGlobalString(int32_t id, int32_t, std::string &text) override {
    std::optional<std::string> found = tables_.text(global_module, id);
    if (!found) not_found("QVRESOURCESTORE.QVResources", id);
    text = *found;
  }

 private:
  ResourceTables tables_;
};

// The class entries below take their typelib from this. Objects of one source file are initialised
// from top to bottom, so it has to stand above them.
const com::Guid library_id = com::Guid::of("{039A6D6C-368A-430C-9322-3F766EECAB3C}");

// Shares its factory with the entry that follows, so both ProgIDs give the same texts and differ
// only in how they are registered.
const com::ClassInfo default_strings{
    {.clsid = com::Guid::of("{04A6D171-9D48-49A7-849F-9E94B0F06E5B}"),
     .description = "Lumitext Default Strings",
     .progid = "Lumitext.Default",
     .typelib = library_id},
    &com::create_object<ResourceStrings>};

// The English store under its locale's ProgID, which the server asks for first.
const com::ClassInfo english_strings{
    {.clsid = com::Guid::of("{7826F425-1C52-4F09-A291-3AD6813F4377}"),
     .description = "Lumitext Default Strings 409",
     .progid = "Lumitext.Default409",
     .typelib = library_id},
    &com::create_object<ResourceStrings>};

// Carries a versioned ProgID and one without a version, so clients can ask for the class under
// either.
const com::ClassInfo resource_store{
    {.clsid = com::Guid::of("{1FCCB4A5-895A-4D63-AE9D-364A01E2500D}"),
     .description = "QVResources Class",
     .progid = "QVRESOURCESTORE.QVResources.1",
     .version_independent_progid = "QVRESOURCESTORE.QVResources",
     .typelib = library_id},
    &com::create_object<ResourceStore>};

}  // namespace
}  // namespace resources

// Stands outside the namespaces and takes the entries by address. A class added to this source
// needs its entry named here too.
QV_COM_LIBRARY(&resources::default_strings, &resources::english_strings, &resources::resource_store)
