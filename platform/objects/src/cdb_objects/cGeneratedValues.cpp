// QorvCDBObjects.cGeneratedValues over the generated values of generated_values.h.
#include "cdb_classes.h"
#include "interfaces/template_data.h"
#include "objects/generated_values.h"

namespace objects {
namespace {

// Answers requests for generated values by passing each one to a single GeneratedValues member.
// Value and EndOfData take the same text form and instance, and both depend on what that member
// has kept since the last Reset, so the calls on one object belong together.
constexpr com::Guid generated_values_clsid = com::Guid::of("{4AA1D112-E6EB-4574-ABEC-79C9FFCC4915}");

class cGeneratedValues final : public com::Object<cGeneratedValues, qv::IGeneratedValues> {
 public:
  // The third argument is accepted for the interface and not read; only the text form and the
  // instance reach the generator.
  std::string Value(const std::string &text_form, int32_t instance, const com::Variant &) override {
    return values_.value(text_form, instance);
  }
  bool EndOfData(const std::string &text_form, int32_t instance, const com::Variant &) override {
    return values_.end_of_data(text_form, instance);
  }
  void Reset() override { values_.reset(); }

 private:
  GeneratedValues values_;
};

}  // namespace

const com::ClassInfo generated_values_class{
    {.clsid = generated_values_clsid,
     .description = "cGeneratedValues Class",
     .progid = "QorvCDBObjects.cGeneratedValues",
     .typelib = cdb_objects_typelib},
    &com::create_object<cGeneratedValues>};

}  // namespace objects
