// The common dialog of open and save files, asked through the prompt service.
#pragma once

#include <cstdint>
#include <string>

#include "forms/control.h"

namespace forms {

inline constexpr int32_t ofn_overwrite_prompt = 0x2;
inline constexpr int32_t ofn_hide_read_only = 0x4;
inline constexpr int32_t ofn_path_must_exist = 0x800;
inline constexpr int32_t ofn_file_must_exist = 0x1000;
inline constexpr int32_t ofn_explorer = 0x80000;

class CommonDialog : public Control {
 public:
  using Control::Control;
  // The chosen path becomes FileName; a cancel leaves it and, with CancelError, raises 32755
  // "Cancel was selected.".
  void ShowOpen();
  void ShowSave();
  std::string FileName{}, Filter{}, InitDir{}, DefaultExt{}, DialogTitle{};
  int16_t FilterIndex = 1;
  int32_t Flags = 0;
  bool CancelError = false;

 private:
  void ask(bool save);
};

}  // namespace forms
