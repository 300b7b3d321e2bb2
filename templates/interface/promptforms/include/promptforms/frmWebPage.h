// frmWebPage: the form that shows a template's own HTML property page, whose OK and Cancel are
// the page's. The caller sets the variables and the page (SetForm), shows it without modality
// and waits while it is visible, then reads ButtonPushed and AnswerArray and unloads it. A
// script of the prompt service answers the show as it would a modal one ("form frmWebPage
// <button> AOHTML_<name>=<value>...": button 1 the page's OK, 0 its Cancel); with neither
// display nor script the form stays hidden, unanswered. One per thread.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "com/variant.h"
#include "forms/form.h"
#include "htmlcontrol/QorvWebForm.h"
#include "promptforms/web_page_form.h"

namespace templatelib {

class frmWebPage final : public forms::Form, private WebPageSurface {
 public:
  frmWebPage();
  // The form of the calling thread.
  static frmWebPage &instance();

  // Opens the page; raises what the control raises for a page it cannot read.
  void SetForm(const com::Variant &variables, const std::string &page_path) { logic_.SetForm(variables, page_path); }
  const std::string &page_path() const { return logic_.page_path(); }
  // The show without modality.
  void Show();
  int16_t get_ButtonPushed() const { return logic_.get_ButtonPushed(); }
  com::Variant AnswerArray(const std::string &prefix) { return logic_.AnswerArray(prefix); }
  WebPageForm &logic() { return logic_; }

  htmlcontrol::QorvWebForm QorvWebForm1{*this, "QorvWebForm1"};

 protected:
  void design() override;
  void Form_Load() override;
  void Form_Activate() override { QorvWebForm1.SetFocus(); }
  void Form_Resize() override { logic_.Resize(); }
  void Form_QueryUnload(int16_t &cancel, int16_t unload_mode) override;
  void press_answer(int32_t button) override;
  std::optional<int32_t> cancel_answer() const override { return 0; }

 private:
  void SetElementValue(const std::string &name, const std::string &text) override;
  void GetContentSize(int32_t &width, int32_t &height) override;
  ScreenMetrics screen_metrics() override { return layer_screen(); }
  Extent frame_size() override { return frame_of(*this); }
  void OpenPage(std::string &path) override { QorvWebForm1.OpenPage(path); }
  com::Variant GetAnswers(const std::string &prefix) override { return QorvWebForm1.GetAnswers(prefix); }
  void size_page(const Extent &page, const Extent &window) override;
  void fit_page() override;
  void show_on_top() override;
  bool visible() override { return get_Visible(); }
  void unload() override { Unload(); }
  void hide_when(bool hides);

  WebPageForm logic_{*this};
};

}  // namespace templatelib
