// Pages of plain text lines.
#include <algorithm>

#include "forms/printing.h"
#include "page_furniture.h"

namespace forms {
namespace {

// Prints lines of text page by page, expanding tabs and breaking lines wider than the page into
// parts. Each part takes one place on the page and counts as a printed line.
constexpr size_t tab_stop = 8;

std::string expand_tabs(const std::string &line) {
  std::string expanded;
  for (char c : line) {
    if (c != '\t') {
      expanded += c;
      continue;
    }
    // Fills up to the next multiple of 8: after "ab" a tab adds 6 spaces, and after 8 characters
    // it adds 8.
    expanded.append(tab_stop - expanded.size() % tab_stop, ' ');
  }
  return expanded;
}

// The longest start of text that fits the width, at least one character.
size_t fitting_length(PrintJob &job, const std::string &text, const Font &font, int32_t width) {
  size_t low = 1, high = text.size();
  while (low < high) {
    // Rounded up so that the search ends: with low 1 and high 2, rounding down would try 1
    // forever.
    size_t middle = (low + high + 1) / 2;
    if (job.text_width(text.substr(0, middle), font) <= width) {
      low = middle;
    } else {
      high = middle - 1;
    }
  }
  return low;
}

}  // namespace

PrintedText PrintTextLines(const std::string &header, const std::vector<std::string> &lines, const Font &font,
                           int32_t lines_per_page, int16_t orientation) {
  PrintJob job(header, orientation);
  PageFurniture furniture(job, header, "");
  const int32_t height = std::max(1, job.line_height(font));
  const int32_t fitting = std::max(1, furniture.body_height() / height);
  // A count of 0 or less means as many lines as fit, and a larger count than that is cut.
  const int32_t per_page = lines_per_page > 0 ? std::min(lines_per_page, fitting) : fitting;
  PrintedText printed;
  int32_t on_page = 0;
  furniture.Draw();
  auto draw = [&](const std::string &part) {
    // The page turns only when another part is waiting, so a full last page is not followed by a
    // blank one.
    if (on_page == per_page) {
      job.NewPage();
      furniture.Draw();
      on_page = 0;
    }
    job.DrawText(0, furniture.body_top() + on_page * height, job.page_width(), height, part, font);
    ++on_page;
    ++printed.printed_lines;
  };
  for (const std::string &line : lines) {
    std::string rest = expand_tabs(line);
    while (!rest.empty() && job.text_width(rest, font) > job.page_width()) {
      size_t length = fitting_length(job, rest, font, job.page_width());
      draw(rest.substr(0, length));
      rest.erase(0, length);
    }
    // Draws the remainder, and also an empty line, which keeps its place.
    draw(rest);
  }
  printed.pages = job.page_number();
  job.Finish();
  return printed;
}

}  // namespace forms
