// The process's UI: made lazily, by the first form shown or the first use of the clipboard or
// of screen or text metrics, on that thread, which becomes the UI thread. It is never made
// without a display (neither QT_QPA_PLATFORM nor DISPLAY or WAYLAND_DISPLAY set).
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "forms/control.h"

namespace forms {

// A display is there to make the UI on.
bool has_display();
// The UI was made in this process.
bool application_made();
// Makes the UI when there is a display and it is not made yet; true when it is there. From
// another thread than the UI thread it raises 5.
bool ensure_application();
// The display's dialogs answer the prompt service: where there is a display and the platform
// is not offscreen, unless forced (tests force them offscreen).
bool dialogs_answer();
void force_dialogs(bool answer);

// Handles the pending events of the UI (nothing without it).
void DoEvents();
// Runs the UI's loop, input included, until fd is readable.
void wait_pumping(int fd);
void Beep();

class Screen {
 public:
  // Twips per pixel from the screen's logical resolution: 15 at 96 dots an inch (and without a
  // display).
  static int32_t TwipsPerPixelX();
  static int32_t TwipsPerPixelY();
  static int32_t Width();
  static int32_t Height();
  // The pointer over every window of the process while it is not the default; any thread may
  // set it.
  static int16_t get_MousePointer();
  static void put_MousePointer(int16_t pointer);
  static Picture get_MouseIcon();
  static void put_MouseIcon(Picture icon);
};

// The width in twips of text in font; tests may replace the metric.
int32_t text_width(const std::string &text, const Font &font);
using TextMetric = std::function<int32_t(const std::string &text, const Font &font)>;
void set_text_metric(TextMetric metric);

}  // namespace forms

namespace forms {
class Form;
// Writes a PNG picture of the form's window as it is shown; false when it is not shown.
bool save_picture(Form &form, const std::string &png_path);
}  // namespace forms
