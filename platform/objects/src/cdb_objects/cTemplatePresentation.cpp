// QorvCDBObjects.cTemplatePresentation: how the user is asked for a template variable's value.
#include "cdb_classes.h"
#include "interfaces/template_data.h"
#include "objects/template_settings.h"

namespace objects {
namespace {

// Keeps the presentation settings of a template variable in one PresentationSettings value.
// Callers set its parts singly or load them all with SetFromText, and get_TextForm writes them
// back as text. The answer check does not use the settings.
constexpr com::Guid template_presentation_clsid = com::Guid::of("{DD59F37D-C460-4F9B-8340-F594D3A734D2}");

class cTemplatePresentation final : public com::Object<cTemplatePresentation, qv::ITemplatePresentation> {
 public:
  int32_t get_Kind() override { return settings_.kind; }
  void put_Kind(int32_t kind) override { settings_.kind = kind; }
  std::string get_PromptText() override { return settings_.prompt_text; }
  void put_PromptText(const std::string &text) override { settings_.prompt_text = text; }
  std::string get_ListText() override { return settings_.list_text; }
  void put_ListText(const std::string &text) override { settings_.list_text = text; }
  // There is no setter beside it: within this class the separator changes only when SetFromText
  // replaces the settings.
  std::string get_ListSeparator() override { return settings_.list_separator; }
  std::string get_Value() override { return settings_.value; }
  void put_Value(const std::string &text) override { settings_.value = text; }

  // No rule limits the answers of any presentation kind.
  bool CheckAnswer(const std::string &, std::string &message) override {
    // Emptied so that a message left in the caller's variable from an earlier check is not taken
    // for a complaint about this answer.
    message.clear();
    return true;
  }

  std::string get_TextForm() override { return settings_.text(); }
  void SetFromText(const std::string &text) override {
    // The text is parsed into a separate result first. If it does not read, the error is raised
    // before settings_ is touched and the earlier settings stay in force; if it does, all parts
    // are replaced together.
    auto read = PresentationSettings::from_text(text);
    if (!read) throw com::Error(com::err::invalid_call, "cTemplatePresentation:SetFromText", "The presentation settings text does not read");
    settings_ = std::move(*read);
  }

 private:
  PresentationSettings settings_;
};

}  // namespace

const com::ClassInfo template_presentation_class{
    {.clsid = template_presentation_clsid,
     .description = "cTemplatePresentation Class",
     .progid = "QorvCDBObjects.cTemplatePresentation",
     .typelib = cdb_objects_typelib},
    &com::create_object<cTemplatePresentation>};

}  // namespace objects
