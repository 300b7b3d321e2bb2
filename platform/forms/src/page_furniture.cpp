// The header, title and foot of printed pages.
#include "page_furniture.h"

#include <algorithm>

namespace forms {
namespace {

// Measures the three fonts once to divide a page into a top band, a body and a foot. Draw() then
// puts the header, title and page number on the job's current page, so it must be called again
// after each new page.
constexpr int32_t gap_twips = 120;

}  // namespace

PageFurniture::PageFurniture(PrintJob &job, std::string header, std::string title)
    : job_(job), header_(std::move(header)), title_(std::move(title)) {
  header_font_ = Font{"Arial", 10, true};
  title_font_ = Font{"Arial", 12, true};
  foot_font_ = Font{"Arial", 8, false};
  band_ = std::max(job_.line_height(header_font_), job_.line_height(title_font_));
  foot_ = job_.line_height(foot_font_);
  body_top_ = band_ + gap_twips;
  // On a very short page the body still keeps a height of 1.
  body_bottom_ = std::max(body_top_ + 1, job_.page_height() - foot_ - gap_twips);
}

void PageFurniture::Draw() {
  const int32_t width = job_.page_width();
  job_.DrawText(0, 0, width, band_, header_, header_font_);
  job_.DrawText(0, 0, width, band_, title_, title_font_, TextAlign::centre);
  job_.DrawText(0, job_.page_height() - foot_, width, foot_, "Page " + std::to_string(job_.page_number()),
                foot_font_, TextAlign::centre);
}

}  // namespace forms
