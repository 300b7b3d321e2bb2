// What the editor's two frame windows share: a toolbar of commands with their tool tips, and a
// status bar of five panes (message, caret position, CAP, NUM, SCRL) whose message pane shows a
// command's prompt while its button is under the pointer. The frame holds no command of its
// own: a button runs what on_command does with its command, and is enabled while
// command_enabled says so (read again at each idle moment, as the commands' state changes).
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <utility>

#include "forms/common_controls.h"
#include "forms/form.h"
#include "forms/image_list.h"

namespace exprit {

struct CaretPosition {
  int32_t line = 0, column = 0;  // from 0
};

class CMLFrame : public forms::Form {
 public:
  CMLFrame(std::string name, std::span<const int32_t> toolbar);

  std::function<void(int32_t command)> on_command;
  std::function<bool(int32_t command)> command_enabled;
  // The caret of the frame's active view; none without a view.
  std::function<std::optional<CaretPosition>()> active_caret;

  // The status bar's panes from 0, as the frame's code counts them.
  static constexpr int32_t message_pane = 0, caret_pane = 1;
  std::string pane_text(int32_t pane);
  void ShowCaretPosition(const CaretPosition &caret);
  // The command's prompt in the message pane; 0 puts back the idle message.
  void ShowPrompt(int32_t command);
  // The place between the toolbar and the status bar, in twips, where the view goes.
  struct Area {
    int32_t left, top, width, height;
  };
  Area client_area();

  forms::Toolbar &toolbar() { return tbrCommands; }
  // The command of a toolbar button, by its position from 1 (0 for a separator).
  int32_t button_command(int32_t index);
  // The idle work: the buttons' states and the caret position of the active view.
  void idle() override;
  void UpdateButtons();

 protected:
  void design() override;
  void Form_Resize() override;

 private:
  std::span<const int32_t> commands_;
  forms::ImageList imlButtons{*this, "imlButtons"};
  forms::Toolbar tbrCommands{*this, "tbrCommands"};
  forms::StatusBar sbrStatus{*this, "sbrStatus"};
};

}  // namespace exprit
