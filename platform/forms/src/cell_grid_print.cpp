// The cell grid's print: its lines in pages, the columns cut into bands of a page's width.
#include <algorithm>
#include <vector>

#include "com/error.h"
#include "forms/cell_grid.h"
#include "forms/printing.h"
#include "page_furniture.h"

namespace forms {
namespace {

// Prints the grid by measuring columns, headings and lines first and then drawing page by page
// through a PrintJob. column_bands splits the visible columns by width, the loop at the end of
// Print splits the lines by height, and each range of lines is drawn once per band. Page breaks
// and drawing both use height_of, so the lines counted as fitting take up the same space when
// drawn. Cell texts come from get_CellText, so printing can run the owner's SetLine handler for
// lines that are not yet supplied.
constexpr int32_t cell_padding_twips = 45;
constexpr int32_t line_spacing_twips = 30;

// The lines of a title that CR LF separates.
std::vector<std::string> title_lines(const std::string &title) {
  // There is at least one line, since an empty title gives one empty line; the height calculation
  // in Print relies on that.
  std::vector<std::string> lines;
  size_t start = 0;
  while (true) {
    size_t end = title.find("\r\n", start);
    lines.push_back(title.substr(start, end - start));
    if (end == std::string::npos) return lines;
    start = end + 2;
  }
}

// The shown columns in groups that fit the width one after the other; a column wider than the
// width has a group of its own.
std::vector<std::vector<int32_t>> column_bands(const std::vector<int32_t> &columns, const std::vector<int32_t> &widths,
                                               int32_t width) {
  // Starts with one empty band, so a grid without visible columns still gets its page. With a
  // width of 1000, columns of 400, 500 and 300 make two bands, because 900 fits and 1200 does not.
  std::vector<std::vector<int32_t>> bands(1);
  int32_t used = 0;
  for (size_t i = 0; i < columns.size(); ++i) {
    if (!bands.back().empty() && used + widths[i] > width) {
      bands.emplace_back();
      used = 0;
    }
    bands.back().push_back(columns[i]);
    used += widths[i];
  }
  return bands;
}

}  // namespace

void CellGrid::Print(const std::string &header, const std::string &title, bool dialog, bool headings,
                     bool row_headers, int16_t orientation) {
  // Raised before the job exists, so nothing has been started when a caller asks for the dialog.
  if (dialog) com::raise(com::err::no_action);
  std::vector<int32_t> columns, widths;
  for (int32_t c = 0; c < ColumnCount(); ++c) {
    if (column_at(c).hidden) continue;
    columns.push_back(c);
    widths.push_back(std::max<int32_t>(0, column_at(c).width));
  }
  PrintJob job(title.empty() ? header : title, orientation);
  PageFurniture furniture(job, header, title);
  const Font font = get_Font();
  const int32_t text_height = job.line_height(font);
  // The row headers get half the page at most, which leaves room for columns beside them.
  const int32_t headers_width = row_headers ? std::min(header_width_, job.page_width() / 2) : 0;
  const auto bands = column_bands(columns, widths, std::max(1, job.page_width() - headers_width));
  auto width_of = [&](int32_t column) { return std::max<int32_t>(0, column_at(column).width); };

  // The longest title of all the columns sets one heading height for every band, so the same lines
  // fit on each band's page.
  size_t title_count = 1;
  for (int32_t c : columns) title_count = std::max(title_count, title_lines(get_ColumnTitle(c)).size());
  const int32_t heading_height =
      headings ? std::max(header_height_, static_cast<int32_t>(title_count) * text_height + line_spacing_twips) : 0;
  const int32_t rows_height = std::max(1, furniture.body_height() - heading_height);
  // A printed line is at least one text line plus spacing high, even if it is lower on the screen.
  auto height_of = [&](int32_t line) { return std::max(get_HeightOfLine(line), text_height + line_spacing_twips); };

  auto draw_headings = [&](const std::vector<int32_t> &band, int32_t top) {
    int32_t left = 0;
    if (row_headers) {
      job.DrawBox(left, top, headers_width, heading_height, true);
      left += headers_width;
    }
    for (int32_t c : band) {
      const int32_t width = width_of(c);
      job.DrawBox(left, top, width, heading_height, true);
      const std::vector<std::string> lines = title_lines(get_ColumnTitle(c));
      const int32_t block = static_cast<int32_t>(lines.size()) * text_height;
      // Centres the titles as a block: two lines of 240 in a heading of 600 start 60 below its
      // top.
      int32_t line_top = top + (heading_height - block) / 2;
      for (const std::string &line : lines) {
        job.DrawText(left + cell_padding_twips, line_top, width - 2 * cell_padding_twips, text_height, line, font);
        line_top += text_height;
      }
      left += width;
    }
  };
  auto draw_line = [&](const std::vector<int32_t> &band, int32_t line, int32_t top, int32_t height) {
    int32_t left = 0;
    if (row_headers) {
      job.DrawBox(left, top, headers_width, height, true);
      job.DrawText(left + cell_padding_twips, top, headers_width - 2 * cell_padding_twips, height,
                   get_LineHeader(line), font);
      left += headers_width;
    }
    for (int32_t c : band) {
      const int32_t width = width_of(c);
      job.DrawBox(left, top, width, height);
      job.DrawText(left + cell_padding_twips, top, width - 2 * cell_padding_twips, height, get_CellText(line, c),
                   font);
      left += width;
    }
  };

  bool first_page = true;
  int32_t start = 0;
  // The body runs at least once, so an empty grid prints a page with its headings. A line higher
  // than the page is still taken when it is the first, otherwise the loop would not advance. With
  // lines of 300 and room for 1000, three go on a page.
  do {
    // The lines of one page: as many as fit, at least one.
    int32_t end = start, used = 0;
    while (end < line_count_ && (end == start || used + height_of(end) <= rows_height)) used += height_of(end++);
    // All bands of these lines are printed before the next lines: 7 lines at 3 to a page in 2
    // bands make 6 pages.
    for (const std::vector<int32_t> &band : bands) {
      // A new page is begun just before drawing on it, so no blank page is left at the end.
      if (!first_page) job.NewPage();
      first_page = false;
      furniture.Draw();
      int32_t top = furniture.body_top();
      if (headings) draw_headings(band, top);
      top += heading_height;
      for (int32_t line = start; line < end; ++line) {
        const int32_t height = height_of(line);
        draw_line(band, line, top, height);
        top += height;
      }
    }
    start = end;
  } while (start < line_count_);
  job.Finish();
}

}  // namespace forms
