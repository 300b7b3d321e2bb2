// frmSelectParent: the dialog in which the user picks the parent record of generated records,
// a fixed dialog with the list of the candidate rows and OK and Cancel. Shown modally, it is
// answered by the prompt service where there is no display ("form frmSelectParent <button>
// lstRecordValues=<list position>": button 1 is OK, 0 the close box). One per thread, kept.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "com/variant.h"
#include "forms/form.h"
#include "forms/intrinsic.h"
#include "selectparent/SelectParent.h"

namespace templatelib {

class frmSelectParent final : public forms::Form {
 public:
  frmSelectParent();
  // The dialog of the calling thread.
  static frmSelectParent &instance();

  void SetForm(const com::Variant &records, const std::string &text1, const std::string &text2);
  int16_t get_ButtonPushed() const { return logic_.get_ButtonPushed(); }
  void put_ButtonPushed(int16_t value) { logic_.put_ButtonPushed(value); }
  int16_t get_SelectedRecord() const { return logic_.get_SelectedRecord(); }

  forms::ListBox lstRecordValues{*this, "lstRecordValues"};
  forms::Label lbl{*this, "lbl"};
  forms::CommandButton cmdCancel{*this, "cmdOKCancel", 0};
  forms::CommandButton cmdOK{*this, "cmdOKCancel", 1};

 protected:
  void design() override;
  void Form_Load() override;
  void Form_QueryUnload(int16_t &cancel, int16_t unload_mode) override;
  std::vector<std::pair<std::string, std::string>> prompt_fields() const override;
  void set_prompt_field(const std::string &name, const std::string &value) override;

 private:
  void close_when(bool closes);

  SelectParent logic_;
};

}  // namespace templatelib
