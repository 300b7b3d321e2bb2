// Stand-ins of the prompt forms' page controls and windows: writes are logged, reads, answers
// and the content size are scripted, and the placements kept. The screen is 1024 x 768 pixels
// at 15 twips a pixel unless a test says otherwise.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "com/array.h"
#include "com/error.h"
#include "objects/template_settings.h"
#include "promptforms/html_dialog.h"
#include "promptforms/web_page_form.h"

namespace templatelib::testing {

// The window's frame around the client area, in twips.
inline constexpr Extent frame{120, 405};

template <class Surface>
class RecordingPage : public Surface {
 public:
  void SetElementValue(const std::string &name, const std::string &text) override {
    if (missing.count(name) != 0) throw com::Error(424, "page", "no such element");
    writes.push_back(name + "=" + text);
  }
  void GetContentSize(int32_t &width, int32_t &height) override {
    width = content.width;
    height = content.height;
  }
  ScreenMetrics screen_metrics() override { return screen; }
  Extent frame_size() override { return frame; }

  std::vector<std::string> writes;
  std::map<std::string, int> missing;  // elements whose write raises
  Extent content;
  ScreenMetrics screen{1024, 768, 15, 15};
};

class DialogPage final : public RecordingPage<HTMLDialogSurface> {
 public:
  std::string GetElementValue(const std::string &name) override { return reads[name]; }
  Extent button_size(int16_t) override { return Extent{975, 375}; }
  void place(const DialogLayout &layout) override { placed = layout; }

  std::map<std::string, std::string> reads;
  std::optional<DialogLayout> placed;
};

class WebPage final : public RecordingPage<WebPageSurface> {
 public:
  void OpenPage(std::string &path) override { opened.push_back(path); }
  com::Variant GetAnswers(const std::string &prefix) override {
    asked_prefix = prefix;
    com::Array array(com::VarType::Variant, {{0, 2}, {0, static_cast<int32_t>(answers.size())}});
    for (int32_t i = 1; i <= static_cast<int32_t>(answers.size()); ++i) {
      array.set({1, i}, com::Variant(answers[i - 1].first));
      array.set({2, i}, com::Variant(answers[i - 1].second));
    }
    return com::Variant(std::move(array));
  }
  void size_page(const Extent &page, const Extent &window) override { sized.push_back({page, window}); }
  void fit_page() override { ++fits; }
  // The window's members serve the server, whose tests have their own stand-in.
  void show_on_top() override {}
  bool visible() override { return false; }
  void unload() override {}

  std::vector<std::string> opened;
  std::vector<std::pair<std::string, std::string>> answers;
  std::string asked_prefix;
  std::vector<std::pair<Extent, Extent>> sized;
  int fits = 0;
};

struct Variable {
  std::string name;
  objects::PresentationSettings presentation;
};

// The variables as the forms take them: (0 To 2, 0 To n).
inline com::Variant variables(const std::vector<Variable> &list) {
  com::Array array(com::VarType::Variant, {{0, 2}, {0, static_cast<int32_t>(list.size())}});
  for (int32_t i = 1; i <= static_cast<int32_t>(list.size()); ++i) {
    array.set({1, i}, com::Variant(list[i - 1].name));
    array.set({2, i}, com::Variant(list[i - 1].presentation.text()));
  }
  return com::Variant(std::move(array));
}

// A presentation of that kind, list (separated by ";") and value.
inline objects::PresentationSettings shown(int32_t kind, const std::string &list, const std::string &value) {
  objects::PresentationSettings settings;
  settings.kind = kind;
  settings.list_text = list;
  settings.list_separator = ";";
  settings.value = value;
  return settings;
}

}  // namespace templatelib::testing
