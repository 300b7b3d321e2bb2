// frmTagError: the attributes in which the definition a copied record proposes for a tag differs
// from the tag's existing one, in a grid (attribute, existing, proposed), and the choice to keep
// the existing definition or change it, for this tag or all later ones, or to cancel. The caller
// fills it with SetTagFields, shows it modally and reads ButtonPushed. It is answered by the
// prompt service where there is no display ("form frmTagError 4"); with neither display nor
// script it is cancelled. One per process, hidden between uses.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "com/variant.h"
#include "forms/flex_grid.h"
#include "forms/intrinsic.h"
#include "writes/server_dialog.h"
#include "writes/tag_error_dialog.h"

namespace cdbserver {

class frmTagError final : public ServerDialog {
 public:
  // Raises 999 (after its box) when the resource object cannot be made.
  frmTagError();
  // The dialog of the process, made at its first use; a creation that failed is tried again.
  static frmTagError &instance();

  void SetTagFields(const com::Variant &tag_fields);
  com::Variant get_ButtonPushed() const { return logic_.get_ButtonPushed(); }
  const TagErrorDialog &logic() const { return logic_; }

  forms::Label Label1{*this, "Label1"};
  forms::FlexGrid flxGrid{*this, "flxGrid"};
  // By index: 0 cancel the operation, 1 keep, 2 always keep, 3 change, 4 always change.
  std::array<forms::CommandButton, 5> cmdNavigation{
      {{*this, "cmdNavigation", 0}, {*this, "cmdNavigation", 1}, {*this, "cmdNavigation", 2},
       {*this, "cmdNavigation", 3}, {*this, "cmdNavigation", 4}}};

 protected:
  void design() override;
  void Form_Load() override;
  void Form_Resize() override;
  std::optional<int32_t> cancel_answer() const override { return tag_error_cancel; }

 private:
  void ShowGrid();

  TagErrorDialog logic_;
};

}  // namespace cdbserver
