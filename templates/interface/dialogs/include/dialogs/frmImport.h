// frmImport: a Yes / No / Yes-to-all question with a one-line description. A caller sets the
// description, shows the form modally and reads ButtonPressed.
#pragma once

#include <cstdint>
#include <string>

#include "forms/form.h"
#include "forms/intrinsic.h"

namespace templatelib {

// The answers, by their index in cmdOKCancel.
inline constexpr int16_t import_no = 0;
inline constexpr int16_t import_yes = 1;
inline constexpr int16_t import_yes_to_all = 2;

class frmImport final : public forms::Form {
 public:
  frmImport();

  void SetDescription(const std::string &text);
  // The button pressed; 0, as for No, when the form was closed by its close box.
  int16_t get_ButtonPressed() const { return ButtonPressed; }

  forms::Label Label1{*this, "Label1"};
  forms::CommandButton cmdYesToAll{*this, "cmdOKCancel", import_yes_to_all};
  forms::CommandButton cmdYes{*this, "cmdOKCancel", import_yes};
  forms::CommandButton cmdNo{*this, "cmdOKCancel", import_no};

 protected:
  void design() override;
  void Form_Load() override;
  void Form_QueryUnload(int16_t &cancel, int16_t unload_mode) override;

 private:
  int16_t ButtonPressed = import_no;
};

}  // namespace templatelib
