// The members of the two settings records in their text-form order.
#include "objects/template_settings.h"

#include <array>

#include "settings_text.h"

namespace objects {
namespace {

using R = ReplicationSettings;
using P = PresentationSettings;

// Begins the text of a replication record; reading refuses non-empty text with another tag, so the
// two records' texts cannot be exchanged.
constexpr std::string_view replication_tag = "DS1";
constexpr std::string_view presentation_tag = "PR1";

// Reading matches these names exactly and ignores unknown ones, so after a rename, text saved
// under the old name would silently leave the member at its default. The order affects writing
// alone. The array size must equal the number of rows, because a spare element would hold a null
// member pointer that write follows.
const std::array<settings_text::Member<R>, 21> replication_members{{
    {"Kind", &R::kind},
    {"Static", &R::static_flag},
    {"Prefix", &R::prefix},
    {"FromValue", &R::from_value},
    {"ToValue", &R::to_value},
    {"StepValue", &R::step_value},
    {"Suffix", &R::suffix},
    {"PromptForFile", &R::prompt_for_file},
    {"FileName", &R::file_name},
    {"UseSameFileAs", &R::use_same_file_as},
    {"FieldNumber", &R::field_number},
    {"BeginLine", &R::begin_line},
    {"Delimiter", &R::delimiter},
    {"Range", &R::range},
    {"Column", &R::column},
    {"Scope", &R::scope},
    {"ConstantValue", &R::constant_value},
    {"FunctionName", &R::function_name},
    {"FunctionNumParameters", &R::function_num_parameters},
    {"FunctionParameters", &R::function_parameters},
    {"FunctionScriptType", &R::function_script_type},
}};

// The same rules on names, order and size hold here.
const std::array<settings_text::Member<P>, 5> presentation_members{{
    {"Kind", &P::kind},
    {"PromptText", &P::prompt_text},
    {"ListText", &P::list_text},
    {"ListSeparator", &P::list_separator},
    {"Value", &P::value},
}};

}  // namespace

std::string ReplicationSettings::text() const {
  return settings_text::write<R>(replication_tag, replication_members, *this);
}

// Empty text gives a record of defaults; a wrong tag, a malformed item or a number outside the
// member's range gives nullopt.
std::optional<ReplicationSettings> ReplicationSettings::from_text(std::string_view text) {
  return settings_text::read<R>(replication_tag, replication_members, text);
}

std::string PresentationSettings::text() const {
  return settings_text::write<P>(presentation_tag, presentation_members, *this);
}

// Accepts and refuses text on the same terms as the replication record.
std::optional<PresentationSettings> PresentationSettings::from_text(std::string_view text) {
  return settings_text::read<P>(presentation_tag, presentation_members, text);
}

}  // namespace objects
