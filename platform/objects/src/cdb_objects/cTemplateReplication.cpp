// QorvCDBObjects.cTemplateReplication: the data-source settings of a template variable.
#include "cdb_classes.h"
#include "interfaces/template_data.h"
#include "objects/template_settings.h"

namespace objects {
namespace {

// Keeps the data-source settings of a template variable in one ReplicationSettings value and moves
// them to and from a single text. The properties read and write that value directly, with no
// checks and no effect on one another, so the object can hold settings for several kinds of source
// at once. SetFromText replaces them all, and get_TextForm writes out whatever is held at that
// moment.
constexpr com::Guid template_replication_clsid = com::Guid::of("{BD1D8059-4320-4933-A7D5-7416D232EA72}");

class cTemplateReplication final : public com::Object<cTemplateReplication, qv::ITemplateReplication> {
 public:
  int32_t get_Kind() override { return settings_.kind; }
  // Changing the kind clears nothing: settings entered for the former kind remain and are still
  // there if the kind is set back.
  void put_Kind(int32_t value) override { settings_.kind = value; }
  int16_t get_Static() override { return settings_.static_flag; }
  void put_Static(int16_t value) override { settings_.static_flag = value; }
  std::string get_Prefix() override { return settings_.prefix; }
  void put_Prefix(const std::string &text) override { settings_.prefix = text; }
  // The start, end and step values pass through as text. Nothing here converts them to numbers or
  // compares them, so a start above the end or a step that is no number is accepted as it stands.
  std::string get_FromValue() override { return settings_.from_value; }
  void put_FromValue(const std::string &text) override { settings_.from_value = text; }
  std::string get_ToValue() override { return settings_.to_value; }
  void put_ToValue(const std::string &text) override { settings_.to_value = text; }
  std::string get_StepValue() override { return settings_.step_value; }
  void put_StepValue(const std::string &text) override { settings_.step_value = text; }
  std::string get_Suffix() override { return settings_.suffix; }
  void put_Suffix(const std::string &text) override { settings_.suffix = text; }
  std::string get_PromptForFile() override { return settings_.prompt_for_file; }
  void put_PromptForFile(const std::string &text) override { settings_.prompt_for_file = text; }
  std::string get_FileName() override { return settings_.file_name; }
  void put_FileName(const std::string &text) override { settings_.file_name = text; }
  // Independent of the file name: setting either one leaves the other in place, and no precedence
  // between them is decided here.
  std::string get_UseSameFileAs() override { return settings_.use_same_file_as; }
  void put_UseSameFileAs(const std::string &text) override { settings_.use_same_file_as = text; }
  int32_t get_FieldNumber() override { return settings_.field_number; }
  // Neither this number nor the begin line is range-checked; zero and negative values are stored
  // too.
  void put_FieldNumber(int32_t value) override { settings_.field_number = value; }
  int32_t get_BeginLine() override { return settings_.begin_line; }
  void put_BeginLine(int32_t value) override { settings_.begin_line = value; }
  std::string get_Delimiter() override { return settings_.delimiter; }
  void put_Delimiter(const std::string &text) override { settings_.delimiter = text; }
  std::string get_Range() override { return settings_.range; }
  void put_Range(const std::string &text) override { settings_.range = text; }
  std::string get_Column() override { return settings_.column; }
  void put_Column(const std::string &text) override { settings_.column = text; }
  int32_t get_Scope() override { return settings_.scope; }
  void put_Scope(int32_t value) override { settings_.scope = value; }
  std::string get_ConstantValue() override { return settings_.constant_value; }
  void put_ConstantValue(const std::string &text) override { settings_.constant_value = text; }
  std::string get_FunctionName() override { return settings_.function_name; }
  void put_FunctionName(const std::string &text) override { settings_.function_name = text; }
  // The number of parameters is not derived from the parameter text. A caller that changes
  // FunctionParameters has to set this count as well, or the two will disagree.
  int16_t get_FunctionNumParameters() override { return settings_.function_num_parameters; }
  void put_FunctionNumParameters(int16_t value) override { settings_.function_num_parameters = value; }
  std::string get_FunctionParameters() override { return settings_.function_parameters; }
  void put_FunctionParameters(const std::string &text) override { settings_.function_parameters = text; }
  std::string get_FunctionScriptType() override { return settings_.function_script_type; }
  void put_FunctionScriptType(const std::string &text) override { settings_.function_script_type = text; }

  std::string get_TextForm() override { return settings_.text(); }
  void SetFromText(const std::string &text) override {
    // Parsing gives a result that may be empty, and settings_ is assigned only from one that holds
    // a value. A text that does not read therefore raises invalid_call and leaves every earlier
    // setting unchanged.
    auto read = ReplicationSettings::from_text(text);
    if (!read) throw com::Error(com::err::invalid_call, "cTemplateReplication:SetFromText", "The data-source settings text does not read");
    // Single properties set before this call are overwritten, so adjust them after loading the
    // text and not before.
    settings_ = std::move(*read);
  }

 private:
  // The one place where the state lives. A new setting needs its property above and also a place
  // in the text form, or it will not survive a round trip through get_TextForm and SetFromText.
  ReplicationSettings settings_;
};

}  // namespace

const com::ClassInfo template_replication_class{
    {.clsid = template_replication_clsid,
     .description = "cTemplateReplication Class",
     .progid = "QorvCDBObjects.cTemplateReplication",
     .typelib = cdb_objects_typelib},
    &com::create_object<cTemplateReplication>};

}  // namespace objects
