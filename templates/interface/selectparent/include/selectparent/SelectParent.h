// What the parent-record dialog (frmSelectParent) knows and decides, apart from its window: the
// rows offered, the line the user selected and the button that closed it. The dialog of a
// thread is kept and reused by the next choice, so ButtonPushed lasts until it is answered
// again.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "com/variant.h"

namespace templatelib {

class SelectParent {
 public:
  // The texts the dialog takes when it loads.
  struct Texts {
    std::string label, caption, ok, cancel;
  };
  static Texts LoadTexts();

  // The label names the task and table (text 1069 with text1, text2 and ":"); one line per
  // record (column r from 1 of records, a 2-D array), its field values each followed by a
  // blank. No line is selected then. Anything but a 2-D array offers no line.
  void SetForm(const com::Variant &records, const std::string &text1, const std::string &text2);
  const std::string &label() const { return label_; }
  const std::vector<std::string> &lines() const { return lines_; }

  // 1 after OK or a double click, 0 after Cancel or the close box.
  int16_t get_ButtonPushed() const { return button_pushed_; }
  void put_ButtonPushed(int16_t value) { button_pushed_ = value; }
  // The selected line counted from 1, that is the record's column; 0 for none.
  int16_t get_SelectedRecord() const { return static_cast<int16_t>(selected_ + 1); }

  // The user's actions; each answers whether the dialog closes. OK without a selected line asks
  // for one (text 1070) and stays; a double click without one does nothing.
  void Select(int32_t line) { selected_ = line; }
  bool OK();
  bool Cancel();
  bool DoubleClick();
  // The close box reports Cancel, so that an earlier OK of the thread is never reported again.
  void CloseBox() { button_pushed_ = 0; }

 private:
  std::string label_;
  std::vector<std::string> lines_;
  int32_t selected_ = -1;  // list position, -1 for none
  int16_t button_pushed_ = 0;
};

}  // namespace templatelib
