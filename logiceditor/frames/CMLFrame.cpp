/*
 * Builds a toolbar and a status bar from one list of command numbers and keeps them current.
 * Clicks and hovers turn a button's position into its command through button_command(); a click
 * goes to on_command, a hover to the message pane. The idle work asks command_enabled and
 * active_caret for the present state and writes to the controls only what has changed.
 */
#include "CMLFrame.h"

#include <algorithm>

#include "exprit_strings.h"
#include "forms/picture.h"

namespace exprit {
namespace {

constexpr int32_t toolbar_height = 420, status_height = 360;

// 57603 gives "ID57603". The image list and the buttons both use this key, which is how a button
// finds its picture.
std::string button_key(int32_t command) { return "ID" + std::to_string(command); }

}  // namespace

// The span is kept, not copied, so the array behind it must outlive the frame.
CMLFrame::CMLFrame(std::string name, std::span<const int32_t> toolbar) : Form(std::move(name)), commands_(toolbar) {
  tbrCommands.ButtonClick = [this](forms::Button &button) {
    // Separators and positions outside the list give 0 and run nothing.
    int32_t command = button_command(button.Index());
    if (command != 0 && on_command) on_command(command);
  };
  tbrCommands.ButtonHover = [this](int32_t index) { ShowPrompt(index == 0 ? 0 : button_command(index)); };
}

void CMLFrame::design() {
  Move(0, 0, 9600, 7200);
  for (int32_t command : commands_) {
    if (command == 0) continue;
    imlButtons.get_ListImages().Add(0, button_key(command),
                                    forms::LoadPicture(QV_EXPRIT_ICONS_DIR "/" + std::to_string(command) + ".png"));
  }
  tbrCommands.put_ImageList(&imlButtons);
  for (int32_t command : commands_) {
    if (command == 0) {
      // A separator takes a toolbar position too, so button n stays matched to commands_[n - 1].
      tbrCommands.add_button(0, "", "", com::Variant(), forms::tbr_separator);
      continue;
    }
    std::string tip = CommandToolTip(command);
    tbrCommands.add_button(0, button_key(command), tip, com::Variant(button_key(command))).Caption = tip;
  }
  forms::Panel &message = sbrStatus.Panels(1);
  message.AutoSize = forms::sbr_spring;
  message.Text = ExpritString(strings::idle_message);
  sbrStatus.add_panel("caret").Width = 1800;
  for (int32_t indicator : {strings::indicator_caps, strings::indicator_num, strings::indicator_scroll}) {
    sbrStatus.add_panel("", ExpritString(indicator)).Width = 600;
  }
  UpdateButtons();
}

void CMLFrame::Form_Resize() {
  int32_t width = get_ScaleWidth(), height = get_ScaleHeight();
  tbrCommands.Move(0, 0, width, toolbar_height);
  sbrStatus.Move(0, std::max(0, height - status_height), width, status_height);
}

CMLFrame::Area CMLFrame::client_area() {
  // An inner height of 600 would leave 600 - 420 - 360 = -180, so the height is held at 0.
  return {0, toolbar_height, get_ScaleWidth(), std::max(0, get_ScaleHeight() - toolbar_height - status_height)};
}

int32_t CMLFrame::button_command(int32_t index) {
  if (index < 1 || static_cast<size_t>(index) > commands_.size()) return 0;
  return commands_[static_cast<size_t>(index - 1)];
}

std::string CMLFrame::pane_text(int32_t pane) { return sbrStatus.Panels(pane + 1).Text; }

void CMLFrame::ShowCaretPosition(const CaretPosition &caret) {
  std::string text = CaretPositionText(caret.line, caret.column);
  // This runs at each idle moment, so the pane is written only when its text differs.
  if (pane_text(caret_pane) != text) sbrStatus.put_panel_text(caret_pane + 1, text);
}

void CMLFrame::ShowPrompt(int32_t command) {
  sbrStatus.put_panel_text(message_pane + 1,
                           command == 0 ? ExpritString(strings::idle_message) : CommandPrompt(command));
}

void CMLFrame::UpdateButtons() {
  bool changed = false;
  for (int32_t index = 1; index <= tbrCommands.button_count(); ++index) {
    int32_t command = button_command(index);
    if (command == 0) continue;
    forms::Button &button = tbrCommands.Buttons(index);
    // Without a command_enabled function every command button is disabled.
    bool enabled = command_enabled && command_enabled(command);
    if (button.Enabled != enabled) button.Enabled = enabled, changed = true;
  }
  if (changed) tbrCommands.button_changed();
}

void CMLFrame::idle() {
  UpdateButtons();
  if (!active_caret) return;
  // When the view reports no caret, the pane keeps the last position shown.
  if (std::optional<CaretPosition> caret = active_caret()) ShowCaretPosition(*caret);
}

}  // namespace exprit
