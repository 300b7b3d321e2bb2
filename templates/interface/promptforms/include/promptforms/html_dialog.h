// What the variable prompt dialog (frmHTMLDialog) knows and decides, apart from its window: the
// variables, the initial values written into the generated page once it has loaded, the size
// of the window around the page, and the answers read back and checked on OK. The dialog of a
// thread is kept between prompts, so ButtonPushed and AnswerArray last until the next answer.
#pragma once

#include <cstdint>
#include <string>

#include "com/variant.h"
#include "promptforms/prompt_page.h"

namespace templatelib {

struct Placement {
  int32_t left = 0, top = 0, width = 0, height = 0;
};

// Where SizeToContent puts the page, the two buttons and the window's outer size.
struct DialogLayout {
  Placement page, cancel, ok;
  Extent window;
};

class HTMLDialogSurface : public PromptPage {
 public:
  virtual std::string GetElementValue(const std::string &name) = 0;
  // cmdOKCancel(index): 0 Cancel, 1 OK.
  virtual Extent button_size(int16_t index) = 0;
  virtual void place(const DialogLayout &layout) = 0;
};

class HTMLDialog {
 public:
  explicit HTMLDialog(HTMLDialogSurface &surface);

  void put_FieldArray(const com::Variant &variables) { variables_.set(variables); }
  const com::Variant &get_FieldArray() const { return variables_.array(); }
  // (0 To 2, 0 To n) after an OK: row 1 the names, row 2 the answers; (0 To 0) before.
  const com::Variant &get_AnswerArray() const { return answer_array_; }
  // 1 after OK, 0 after Cancel or the close box.
  int16_t get_ButtonPushed() const { return button_pushed_; }
  void set_presentations(PresentationFactory factory) { variables_.presentations = std::move(factory); }

  // The page has loaded: the window is sized to it and the variables' values written in.
  void PageLoaded();
  void SizeToContent();
  void ReadAnswers();
  // Every answer passes its presentation's check; the first that fails is shown in a message
  // box and the rest are not checked.
  bool Validate();

  // The user's actions; each answers whether the dialog is hidden.
  bool OK();
  bool Cancel();
  // The close box cancels: an earlier OK of the thread is never reported for this prompt.
  bool CloseBox() { return Cancel(); }

 private:
  HTMLDialogSurface &surface_;
  PromptVariables variables_;
  com::Variant answer_array_;
  int16_t button_pushed_ = 0;
};

}  // namespace templatelib
