// QorvLibrary.QorvHTMLGenerate: the prompt page of a prompt array, each variable's field read
// from its presentation through the presentation object of the template data library.
#include "com/array.h"
#include "com/basic.h"
#include "com/collection.h"
#include "com/create.h"
#include "interfaces/string_processing.h"
#include "interfaces/template_data.h"
#include "library_classes.h"
#include "objects/prompt_page.h"
#include "objects/string_processing.h"

namespace objects {
namespace {

std::string text_of(const com::Variant &value) {
  return value.is_empty() || value.is_null() ? std::string() : com::CStr(value);
}

// The field a presentation text form describes.
PromptField field_of(qv::ITemplatePresentation &presentation, std::string name, const std::string &text_form) {
  // Has to come first, because the getters below describe the text set last. The caller reuses one
  // presentation for all columns, so the results are put into a PromptField before the next column
  // overwrites them.
  presentation.SetFromText(text_form);
  return PromptField{std::move(name), presentation.get_Kind(), presentation.get_PromptText(),
                     split(presentation.get_ListText(), presentation.get_ListSeparator())};
}

// Turns the prompt array into a list of PromptField, from which both the page and the element
// names are made.
class QorvHTMLGenerate final : public com::Object<QorvHTMLGenerate, qv::IHTMLGenerate> {
 public:
  std::string BuildPromptPage(const std::string &base_directory, const com::Variant &prompts,
                              com::Variant &elements) override {
    com::Variant value = prompts.deref();
    if (!value.is_array()) com::raise(com::err::type_mismatch);
    const com::Array &array = value.array();
    std::vector<PromptField> fields;
    // An array of another shape, or one without a column 1, gives a page with no fields, and the
    // presentation object is not created for it.
    if (array.dimensions() == 2 && array.ubound(2) >= 1) {
      auto presentation = com::create<qv::ITemplatePresentation>("QorvCDBObjects.cTemplatePresentation");
      // Row 1 holds the variable and row 2 its presentation text; column 0 is passed over, so (0
      // To 2, 0 To 3) gives three fields.
      for (int32_t column = std::max(1, array.lbound(2)); column <= array.ubound(2); ++column) {
        fields.push_back(field_of(*presentation, text_of(array.get({1, column})), text_of(array.get({2, column}))));
      }
    }
    com::Ptr<com::Collection> names = com::make<com::Collection>();
    // Uses the same function and order as the page, so these names match its controls one for one.
    for (const PromptField &field : fields) names->Add(com::Variant(prompt_field_name(field.name)));
    // An output argument: whatever the caller passed in is replaced by the collection.
    elements = com::Variant(names->dispatch());
    return prompt_page(base_directory, fields);
  }
};

}  // namespace

const com::ClassInfo html_generate_class{
    {.clsid = com::Guid::of("{2006D83A-0866-4736-BC17-97E1D6AB0F9C}"),
     .description = "QorvHTMLGenerate Class",
     .progid = "QorvLibrary.QorvHTMLGenerate",
     .typelib = library_typelib},
    &com::create_object<QorvHTMLGenerate>};

}  // namespace objects
