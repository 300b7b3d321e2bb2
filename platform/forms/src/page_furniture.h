// What every printed page carries: a header at its top left, a title centred beside it, and
// "Page n" centred at its foot; the body lies between them.
#pragma once

#include <cstdint>
#include <string>

#include "forms/printing.h"

namespace forms {

class PageFurniture {
 public:
  PageFurniture(PrintJob &job, std::string header, std::string title);
  // Draws the header, the title and the foot of the job's current page.
  void Draw();
  int32_t body_top() const { return body_top_; }
  int32_t body_height() const { return body_bottom_ - body_top_; }

 private:
  PrintJob &job_;
  std::string header_, title_;
  Font header_font_, title_font_, foot_font_;
  int32_t band_ = 0, foot_ = 0, body_top_ = 0, body_bottom_ = 0;
};

}  // namespace forms
