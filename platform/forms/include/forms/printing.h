// Printing: pages drawn in twips and sent to the user's printing destination. That is the PDF
// file named by the user setting Software\Haldrex\Quorvane\Printing, value PdfFile, when it is
// set, else the default printer; with neither a print fails with "No printer is available".
// A PDF is written beside its file under a temporary name and renamed over it when the job is
// finished, so a failed print leaves the old file as it was and no partial one.
//
// Every failure raises com::Error 482 with a description for the user. Printing uses the
// process's UI (forms/application.h) and runs on its thread.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "forms/control.h"

namespace forms {

inline constexpr int32_t printer_error = 482;
inline constexpr const char *printing_settings_key = "Software\\Haldrex\\Quorvane\\Printing";
inline constexpr const char *pdf_file_value = "PdfFile";

inline constexpr int16_t print_portrait = 0;
inline constexpr int16_t print_landscape = 1;

enum class TextAlign { left, centre, right };

// Where the pages of the next job go: the PDF file, or else the printer, by name.
struct PrintTarget {
  std::string pdf_file;
  std::string printer;
};
// The destination that the setting and the printers give; raises 482 "No printer is available"
// when there is none.
PrintTarget print_target();

// One job: pages drawn one after the other. Coordinates are twips from the top left corner of
// a page's printable area.
class PrintJob {
 public:
  // Opens the destination; raises 482 when there is none or it cannot be opened.
  explicit PrintJob(const std::string &document_name, int16_t orientation = print_portrait);
  // An unfinished job is abandoned: a PDF's temporary file goes, the file it names stays.
  ~PrintJob();
  PrintJob(const PrintJob &) = delete;
  PrintJob &operator=(const PrintJob &) = delete;

  int32_t page_width() const;
  int32_t page_height() const;
  // The page being drawn, from 1.
  int32_t page_number() const { return page_; }
  void NewPage();

  // Metrics of the destination's fonts, in twips.
  int32_t text_width(const std::string &text, const Font &font) const;
  int32_t line_height(const Font &font) const;
  // A text on one line inside the box, clipped to it and centred on its height.
  void DrawText(int32_t left, int32_t top, int32_t width, int32_t height, const std::string &text, const Font &font,
                TextAlign align = TextAlign::left);
  // The box's outline; filled light grey first when shaded.
  void DrawBox(int32_t left, int32_t top, int32_t width, int32_t height, bool shaded = false);

  // Ends the job: the pages go to the printer, or the PDF replaces its file. Raises 482 when
  // they cannot be written.
  void Finish();

 private:
  struct Device;
  std::unique_ptr<Device> device_;
  int32_t page_ = 1;
};

// What a print of text lines did.
struct PrintedText {
  int32_t pages = 0;
  // Lines drawn: a line wider than the page counts once for each part it was broken into.
  int32_t printed_lines = 0;
};

// Pages of plain text lines in font: TABs stand to every eighth character, a line wider than
// the page goes on in the next lines, lines_per_page lines a page (0: as many as fit), the
// header at the top of every page and "Page n" at its foot.
PrintedText PrintTextLines(const std::string &header, const std::vector<std::string> &lines, const Font &font,
                           int32_t lines_per_page = 0, int16_t orientation = print_portrait);

}  // namespace forms
