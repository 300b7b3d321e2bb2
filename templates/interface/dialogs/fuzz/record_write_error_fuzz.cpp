// Reads arbitrary bytes as the source of an error the database server raised for a record
// write: as a tag conflict (535), whose difference fills the tag attribute dialog's grid, and as
// any other refusal, whose details make the message. Nothing may crash; the dialog is not shown
// and the message goes to no one.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "com/array.h"
#include "com/error.h"
#include "dialogs/frmTagAttributes.h"
#include "model/AOObjectServer.h"

namespace {

// The dialog's grid and label are filled; the answer is Change with the rules it shows.
struct FillOnly final : templatelib::TagAttributesDialog {
  void SetTagDefinition(const std::string &tag_name, const std::string &difference) override {
    templatelib::tag_attributes_form().SetTagDefinition(tag_name, difference);
  }
  void ShowModal() override {}
  com::Variant get_ButtonPushed() const override { return com::Variant(templatelib::tag_button_change); }
  com::Variant get_AttributeModRules() const override {
    return templatelib::tag_attributes_form().get_AttributeModRules();
  }
  bool get_ApplyToAll() const override { return false; }
};

templatelib::AOObjectServer &server() {
  static FillOnly dialog;
  static const com::Ptr<templatelib::AOObjectServer> made = [] {
    // The classes as the build registered them; no display, and the boxes' log nowhere.
    ::setenv("QV_SETTINGS_DIR", QV_BUILD_SETTINGS_DIR, 0);
    ::setenv("QV_PROMPT_LOG", "/dev/null", 1);
    for (const char *variable : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY", "QV_PROMPT_SCRIPT"}) {
      ::unsetenv(variable);
    }
    com::Ptr<templatelib::AOObjectServer> server = com::make<templatelib::AOObjectServer>();
    server->TagDialog = &dialog;
    return server;
  }();
  return *made;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *input, size_t size) {
  const std::string source(reinterpret_cast<const char *>(input), size);
  for (int32_t number : {535, 517}) {
    com::Variant settings{com::Array(com::VarType::Variant, {{0, 1}})};
    try {
      server().HandleRecordWriteError(number, "Desc", source, "RECORDWRITE", settings);
    } catch (const com::Error &) {
    }
  }
  return 0;
}
