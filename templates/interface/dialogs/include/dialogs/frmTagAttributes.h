// frmTagAttributes: a tag to be written differs from the existing definition of that tag. The
// dialog lists the differing attributes with both values and lets the user keep the existing
// definition, change it or cancel; expanded, it offers the rules that say which attributes a
// change may modify, and a choice to apply the answer to all tags. One per thread
// (tag_attributes_form), hidden after each answer.
//
// A scripted answer sets its boxes after the activation (which resets them) and presses
// cmdNavigation of its number: "form frmTagAttributes 2 chkApplyAll=1 chkRule(2)=0".
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <utility>

#include "com/object.h"
#include "com/variant.h"
#include "forms/flex_grid.h"
#include "forms/form.h"
#include "forms/intrinsic.h"
#include "dialogs/tag_attributes_dialog.h"
#include "interfaces/string_processing.h"

namespace templatelib {

// The buttons of the dialog, by their index in cmdNavigation.
inline constexpr int16_t tag_button_cancel = 0;
inline constexpr int16_t tag_button_keep = 1;
inline constexpr int16_t tag_button_change = 2;
inline constexpr int16_t tag_button_expand = 3;

class frmTagAttributes final : public forms::Form, public TagAttributesDialog {
 public:
  frmTagAttributes();

  // Lists each attribute of the difference text (items "name=existing<>proposed" joined by
  // ",", names and values escaped as items are) in the grid, and names the tag in the label.
  void SetTagDefinition(const std::string &tag_name, const std::string &difference) override;
  void ShowModal() override { Show(forms::vb_modal); }
  // The button that closed the dialog (an Integer): 0 Cancel, also for the close box, 1 Keep,
  // 2 Change.
  com::Variant get_ButtonPushed() const override { return com::Variant(ButtonPushed); }
  bool get_ApplyToAll() const override { return chkApplyAll.get_Value() == forms::vb_checked; }
  // Checks the box for True only; any other value unchecks it.
  void put_ApplyToAll(const com::Variant &value);
  // The bits of every checked rule box, enabled or not (a Long).
  com::Variant get_AttributeModRules() const override;
  bool expanded() const { return expanded_; }

  forms::Label Label1{*this, "Label1"};
  forms::FlexGrid flxGrid{*this, "flxGrid"};
  forms::CheckBox chkApplyAll{*this, "chkApplyAll"};
  forms::CommandButton cmdChange{*this, "cmdNavigation", tag_button_change};
  forms::CommandButton cmdKeep{*this, "cmdNavigation", tag_button_keep};
  forms::CommandButton cmdCancel{*this, "cmdNavigation", tag_button_cancel};
  forms::CommandButton cmdExpand{*this, "cmdNavigation", tag_button_expand};
  forms::Frame Frame1{*this, "Frame1"};
  // The rule boxes by index, in Frame1.
  std::array<forms::CheckBox, 12> chkRule = rule_boxes(Frame1, std::make_index_sequence<12>{});

 protected:
  void design() override;
  void Form_Load() override;
  void Form_Activate() override;
  void Form_Resize() override;
  void Form_QueryUnload(int16_t &cancel, int16_t unload_mode) override;
  void Form_Unload(int16_t &cancel) override;
  void Form_DblClick() override { UpdateDisplay(); }

 private:
  template <size_t... I>
  static std::array<forms::CheckBox, sizeof...(I)> rule_boxes(forms::Frame &frame, std::index_sequence<I...>) {
    return {{forms::CheckBox(frame, "chkRule", static_cast<int16_t>(I))...}};
  }
  void UpdateDisplay();
  void Navigate(int16_t index);

  int16_t ButtonPushed = tag_button_cancel;
  bool expanded_ = false;
  com::Ptr<qv::IStringProcessing> strings_;
};

// The thread's dialog, made at its first use.
frmTagAttributes &tag_attributes_form();

}  // namespace templatelib
