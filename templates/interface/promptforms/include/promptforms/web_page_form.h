// What the property page form (frmWebPage) knows and decides, apart from its window: the
// variables and the page file, the loading of the page (sized once, the variables' values
// written at every load), the page's own OK and Cancel, and its answers. The server shows the
// page through it, so that a stand-in of the window serves the server's tests as well.
#pragma once

#include <cstdint>
#include <string>

#include "com/variant.h"
#include "promptforms/prompt_page.h"

namespace templatelib {

class WebPageSurface : public PromptPage {
 public:
  virtual void OpenPage(std::string &path) = 0;
  // The page's fields whose names begin with prefix: (0 To 2, 0 To n), row 1 the name without
  // the prefix, row 2 the value.
  virtual com::Variant GetAnswers(const std::string &prefix) = 0;
  // Gives the page control that size and the window that outer size.
  virtual void size_page(const Extent &page, const Extent &window) = 0;
  // Fits the page control to the client area.
  virtual void fit_page() = 0;
  // The window: shown without modality, its page control focused and the window above all
  // others; whether it is visible; unloaded.
  virtual void show_on_top() = 0;
  virtual bool visible() = 0;
  virtual void unload() = 0;
};

class WebPageForm {
 public:
  explicit WebPageForm(WebPageSurface &surface);

  void set_presentations(PresentationFactory factory) { variables_.presentations = std::move(factory); }
  // The form is loaded: the page is loading until it has been sized.
  void Load() { loading_ = true; }
  bool loading() const { return loading_; }

  void SetForm(const com::Variant &variables, const std::string &page_path);
  const std::string &page_path() const { return page_path_; }
  // -1 until the page is answered, 1 after its OK, 0 after its Cancel or the close box.
  int16_t get_ButtonPushed() const { return button_pushed_; }
  // The page's answers of that prefix; a check box's "TRUE" or "FALSE" (in any case) becomes
  // its label.
  com::Variant AnswerArray(const std::string &prefix);

  // The control's events and the window's; the page's actions answer whether the form is
  // hidden.
  void DocumentLoaded(const std::string &address);
  void SizeToPage();
  void Resize();
  bool PageOK();
  bool PageCancel();
  void CloseBox() { button_pushed_ = 0; }

  // The window, as a caller that waits for the page's answer sees it.
  void ShowOnTop() { surface_.show_on_top(); }
  bool get_Visible() { return surface_.visible(); }
  void Unload() { surface_.unload(); }

 private:
  WebPageSurface &surface_;
  PromptVariables variables_;
  std::string page_path_;
  int16_t button_pushed_ = -1;
  bool loading_ = true;
};

}  // namespace templatelib
