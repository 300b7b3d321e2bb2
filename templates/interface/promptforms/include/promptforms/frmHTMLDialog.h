// frmHTMLDialog: the dialog in which the user answers the prompts of a template's variables on
// the page the generator made, with OK and Cancel below it. The caller sets FieldArray, hands
// the page text over (LoadPage), shows it modally and reads ButtonPushed and AnswerArray. It
// is answered by the prompt service where there is no display ("form frmHTMLDialog <button>
// AOHTML_<name>=<value>...": button 1 is OK, 0 Cancel); with neither display nor script it is
// cancelled. One per thread, hidden between prompts.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "com/variant.h"
#include "forms/form.h"
#include "forms/intrinsic.h"
#include "htmlcontrol/QorvHTMLForm.h"
#include "promptforms/html_dialog.h"

namespace templatelib {

class frmHTMLDialog final : public forms::Form, private HTMLDialogSurface {
 public:
  frmHTMLDialog();
  // The dialog of the calling thread.
  static frmHTMLDialog &instance();

  void put_FieldArray(const com::Variant &variables) { logic_.put_FieldArray(variables); }
  const com::Variant &get_FieldArray() const { return logic_.get_FieldArray(); }
  // Hands the page text to the HTML form control, which loads the dialog first.
  void LoadPage(const std::string &page);
  const std::string &page() const { return page_; }
  int16_t get_ButtonPushed() const { return logic_.get_ButtonPushed(); }
  const com::Variant &get_AnswerArray() const { return logic_.get_AnswerArray(); }
  bool Validate() { return logic_.Validate(); }
  HTMLDialog &logic() { return logic_; }

  htmlcontrol::QorvHTMLForm QorvHTMLForm{*this, "QorvHTMLForm"};
  forms::CommandButton cmdCancel{*this, "cmdOKCancel", 0};
  forms::CommandButton cmdOK{*this, "cmdOKCancel", 1};

 protected:
  void design() override;
  void Form_Load() override;
  void Form_Activate() override { QorvHTMLForm.SetFocus(); }
  void Form_QueryUnload(int16_t &cancel, int16_t unload_mode) override;
  std::optional<int32_t> cancel_answer() const override { return 0; }

 private:
  void SetElementValue(const std::string &name, const std::string &text) override;
  std::string GetElementValue(const std::string &name) override;
  void GetContentSize(int32_t &width, int32_t &height) override;
  ScreenMetrics screen_metrics() override { return layer_screen(); }
  Extent frame_size() override { return frame_of(*this); }
  Extent button_size(int16_t index) override;
  void place(const DialogLayout &layout) override;
  void hide_when(bool hides);

  HTMLDialog logic_{*this};
  std::string page_;
};

}  // namespace templatelib
