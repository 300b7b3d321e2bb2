// The template's property page as the server shows it: the thread's frmWebPage, or a stand-in
// that a test gives the server (AOObjectServer::PageDialog).
#pragma once

#include <cstdint>
#include <string>

#include "com/variant.h"

namespace templatelib {

class PropertyPageDialog {
 public:
  virtual ~PropertyPageDialog() = default;
  // The prompt list and the page file.
  virtual void SetForm(const com::Variant &prompts, const std::string &page_path) = 0;
  // Shows the page without modality, its page control focused and its window above all others.
  virtual void ShowOnTop() = 0;
  virtual bool get_Visible() = 0;
  // 1 after the page's OK.
  virtual int16_t get_ButtonPushed() = 0;
  // The page's elements named prefix and a variable's name: (0 To 2, 0 To n), name and answer.
  virtual com::Variant AnswerArray(const std::string &prefix) = 0;
  virtual void Unload() = 0;
};

}  // namespace templatelib
