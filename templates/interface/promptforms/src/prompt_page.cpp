/*
 * Supplies the two prompt forms with page sizes in twips and with access to their variables. Every
 * look at a column's presentation builds a new object from the column's text, so nothing set on
 * one carries over to the next. Check boxes are translated in both directions through labels():
 * from the stored label to "True" or "False" for the page, and from the checked state back to a
 * label.
 */
#include "promptforms/prompt_page.h"

#include <algorithm>
#include <cmath>

#include "com/array.h"
#include "com/basic.h"
#include "com/create.h"
#include "forms/application.h"
#include "forms/form.h"

namespace templatelib {
namespace {

constexpr int32_t smallest_page = 7000;
constexpr int32_t screen_margin = 100;

// Blank cells, Empty or Null, read as an empty text.
std::string text_of(const com::Variant &value) {
  return value.is_empty() || value.is_null() ? std::string() : com::CStr(value);
}

// At 15 twips a pixel, 3000 pixels on a screen of 1920 are cut to 1820 and give 27300, while 200
// pixels give 3000 and are raised to 7000. The minimum is applied last, so on a very small screen
// it wins over the screen's limit: 480 pixels leave 380, or 5700 twips, and the result is still
// 7000.
int32_t to_twips(int32_t pixels, int32_t screen_pixels, int32_t twips_per_pixel) {
  if (pixels + screen_margin > screen_pixels) pixels = screen_pixels - screen_margin;
  return std::max(smallest_page, static_cast<int32_t>(std::lround(static_cast<double>(pixels) * twips_per_pixel)));
}

}  // namespace

ScreenMetrics layer_screen() {
  const int32_t x = forms::Screen::TwipsPerPixelX(), y = forms::Screen::TwipsPerPixelY();
  // The screen's size comes in twips and is divided into pixels, the unit in which page sizes are
  // compared with it.
  return ScreenMetrics{forms::Screen::Width() / x, forms::Screen::Height() / y, x, y};
}

Extent frame_of(forms::Form &form) {
  return Extent{form.get_Width() - form.get_ScaleWidth(), form.get_Height() - form.get_ScaleHeight()};
}

Extent page_twips(int32_t width, int32_t height, const ScreenMetrics &screen) {
  return Extent{to_twips(width, screen.width, screen.twips_per_pixel_x),
                to_twips(height, screen.height, screen.twips_per_pixel_y)};
}

PresentationFactory cdb_presentations() {
  return [] { return com::create<qv::ITemplatePresentation>("QorvCDBObjects.cTemplatePresentation"); };
}

PromptVariables::PromptVariables()
    : strings_(com::create<qv::IStringProcessing>("QorvLibrary.CStringProcessing")) {}

int32_t PromptVariables::count() const {
  if (!array_.is_array() || array_.array().dimensions() != 2) return 0;
  // An upper bound below 0 is reported as 0, so loops from column 1 do not run.
  return std::max(0, array_.array().ubound(2));
}

std::string PromptVariables::name(int32_t column) const { return text_of(array_.array().get({1, column})); }

com::Ptr<qv::ITemplatePresentation> PromptVariables::presentation(int32_t column) const {
  com::Ptr<qv::ITemplatePresentation> made = presentations();
  made->SetFromText(text_of(array_.array().get({2, column})));
  return made;
}

int32_t PromptVariables::find(const std::string &name) const {
  // The search is made only when count() has shown a 2-D array with at least one variable.
  return count() > 0 ? strings_->FindInRow(array_, 1, name) : 0;
}

std::vector<std::string> PromptVariables::labels(qv::ITemplatePresentation &presentation) const {
  com::Variant parts = strings_->Split(presentation.get_ListText(), com::Variant(presentation.get_ListSeparator()));
  std::vector<std::string> labels;
  // Labels are taken from index 1 of the split list, so the first label ends up in choices[0] and
  // the second in choices[1].
  for (int32_t k = 1; k <= parts.array().ubound(1); ++k) labels.push_back(text_of(parts.array().get({k})));
  return labels;
}

void PromptVariables::write_initial_values(PromptPage &page) const {
  for (int32_t i = 1; i <= count(); ++i) {
    com::Ptr<qv::ITemplatePresentation> shown = presentation(i);
    const std::string value = shown->get_Value();
    if (value.empty()) continue;
    std::string text = value;
    if (shown->get_Kind() == check_box_kind) {
      const std::vector<std::string> choices = labels(*shown);
      // For the labels "off;on" the value "ON" gives "True" and "off" gives "False"; with a single
      // label the result is "False" whatever the value.
      text = choices.size() >= 2 && com::UCase(choices[1]) == com::UCase(value) ? "True" : "False";
    }
    page.SetElementValue(element_prefix + name(i), text);
  }
}

std::string PromptVariables::check_box_answer(qv::ITemplatePresentation &presentation, bool checked) const {
  const std::vector<std::string> choices = labels(presentation);
  if (choices.empty()) return "False";
  if (choices.size() == 1) return choices[0];
  return checked ? choices[1] : choices[0];
}

}  // namespace templatelib
