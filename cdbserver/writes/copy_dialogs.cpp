/*
 * Puts the paste's questions to the user through two modal forms and prepares the pairs that one
 * of them shows. Each question fills its form, shows it and reads the answer from it once the form
 * returns. The detail of a tag conflict is first turned into name and value pairs, which are then
 * handed to the tag question.
 */
#include "writes/copy_dialogs.h"

#include "com/array.h"
#include "com/basic.h"
#include "forms/application.h"
#include "writes/deep_copy.h"
#include "writes/frmFieldError.h"
#include "writes/frmTagError.h"

namespace cdbserver {

using com::Variant;

namespace {

// Shows form modally with the default pointer, the hourglass coming back after it.
void ShowWaitingForTheUser(forms::Form &form) {
  forms::Screen::put_MousePointer(forms::pointer_default);
  form.Show(forms::vb_modal);
  forms::Screen::put_MousePointer(forms::pointer_hourglass);
}

}  // namespace

std::optional<std::string> AskFieldValue(const std::string &field_name, const std::string &value) {
  frmFieldError &dialog = frmFieldError::instance();
  dialog.Load();  // first, so that the load does not undo what is set
  dialog.lblFName.put_Caption(field_name);
  dialog.txtFValue.put_Text(value);
  ShowWaitingForTheUser(dialog);
  if (dialog.get_ButtonPushed() != field_error_ok) return std::nullopt;
  return dialog.txtFValue.get_Text();
}

int16_t AskTagWrite(const Variant &pairs) {
  frmTagError &dialog = frmTagError::instance();
  dialog.SetTagFields(pairs);
  ShowWaitingForTheUser(dialog);
  return static_cast<int16_t>(com::CLng(dialog.get_ButtonPushed()));
}

Variant TagConflictPairs(qv::IStringProcessing &strings, const std::string &detail) {
  // ClassifyCopyError cut the detail off after its "||", so the separator is put back for the
  // parser.
  const Variant items = strings.ParseErrorText("||" + detail);
  const com::Array &parsed = items.array();
  PackedItems pairs;
  for (int32_t i = 1; i <= parsed.ubound(2); ++i) {
    const std::string name = com::CStr(parsed.get({1, i}));
    const std::string value = com::CStr(parsed.get({2, i}));
    if (name != "TagDiff") {
      pairs.Add(name, value);
      continue;
    }
    for (std::string difference : com::Split(value, ",")) {
      // Only the first TAB becomes "=": a TagDiff of "Size\t4,Type\t2" ends as the pairs Size/4
      // and Type/2.
      if (const size_t tab = difference.find('\t'); tab != std::string::npos) difference[tab] = '=';
      const Variant pair = strings.ItemsToArray(difference);
      const com::Array &one = pair.array();
      // A piece that yields no pair is dropped.
      if (one.ubound(2) >= 1) pairs.Add(com::CStr(one.get({1, 1})), com::CStr(one.get({2, 1})));
    }
  }
  return pairs.Pairs();
}

}  // namespace cdbserver
