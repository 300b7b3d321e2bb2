// What the two prompt forms share: the page control and window their logic works on, the
// screen they size the page for, and the variables they prompt for, each read through a fresh
// presentation object.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "com/unknown.h"
#include "com/variant.h"
#include "interfaces/string_processing.h"
#include "interfaces/template_data.h"

namespace forms {
class Form;
}

namespace templatelib {

struct ScreenMetrics {
  int32_t width = 0, height = 0;  // pixels
  int32_t twips_per_pixel_x = 15, twips_per_pixel_y = 15;
};
// The forms layer's screen.
ScreenMetrics layer_screen();

struct Extent {
  int32_t width = 0, height = 0;
};
// A form's outer size less its client size.
Extent frame_of(forms::Form &form);

// The page control of a prompt form and the window around it.
class PromptPage {
 public:
  virtual ~PromptPage() = default;
  virtual void SetElementValue(const std::string &name, const std::string &text) = 0;
  // The page content in pixels.
  virtual void GetContentSize(int32_t &width, int32_t &height) = 0;
  virtual ScreenMetrics screen_metrics() = 0;
  // The window's outer size less its client size.
  virtual Extent frame_size() = 0;
};

// The page content in twips, as large as the screen allows less 100 pixels, and at least
// 7000 twips either way.
Extent page_twips(int32_t width, int32_t height, const ScreenMetrics &screen);

using PresentationFactory = std::function<com::Ptr<qv::ITemplatePresentation>()>;
// Makes "QorvCDBObjects.cTemplatePresentation".
PresentationFactory cdb_presentations();

// The presentation kind asked with a check box.
inline constexpr int32_t check_box_kind = 3;

// The element of a variable on a prompt page.
inline constexpr const char *element_prefix = "AOHTML_";

// The variables of a prompt form: a 2-D array whose column i from 1 holds a variable's name
// (row 1) and its presentation text (row 2).
class PromptVariables {
 public:
  PromptVariables();

  void set(const com::Variant &variables) { array_ = variables; }
  const com::Variant &array() const { return array_; }
  // The last column; 0 for anything but a 2-D array.
  int32_t count() const;
  std::string name(int32_t column) const;
  // A fresh presentation read from the column's text.
  com::Ptr<qv::ITemplatePresentation> presentation(int32_t column) const;
  // The column whose name is name, not positive when none is.
  int32_t find(const std::string &name) const;

  // Writes each variable's value into its element; a variable without a value leaves its
  // element as the page has it. A check box is written "True" when its value is its second
  // label (in any case), else "False".
  void write_initial_values(PromptPage &page) const;
  // The answer of a check box: its second label checked, its first unchecked; its only label
  // either way; "False" without a label.
  std::string check_box_answer(qv::ITemplatePresentation &presentation, bool checked) const;

  PresentationFactory presentations = cdb_presentations();

 private:
  std::vector<std::string> labels(qv::ITemplatePresentation &presentation) const;

  com::Variant array_;
  com::Ptr<qv::IStringProcessing> strings_;
};

}  // namespace templatelib
