// What the two HTML controls share: a control of the forms layer that shows one page, its
// fields read and written by name, the size of its laid-out content, and the user's changes as
// the view reports them.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "forms/user_control.h"
#include "htmlcontrol/document.h"

namespace htmlcontrol {

// The page widget that shows a control's page: told when the page or a value changes.
class PageView {
 public:
  virtual ~PageView() = default;
  virtual void page_loaded() = 0;
  virtual void values_changed() = 0;
  // The control is going away.
  virtual void forget() = 0;
};

struct ContentSize {
  int32_t width = 0;
  int32_t height = 0;
};

// Lays out a page (with the display's fonts, in a hidden widget) and answers its size in
// pixels; the ui library installs it.
using ContentMeasure = std::function<ContentSize(const Document &page)>;
void set_content_measure(ContentMeasure measure);

class PageControl : public forms::HostedControl {
 public:
  PageControl(forms::Container &parent, std::string name, std::string kind);
  ~PageControl() override;

  // The value of the page's element of that name ("" when there is none).
  std::string GetElementValue(const std::string &name) const;
  // Sets the element's value; a name the page lacks changes nothing and raises nothing.
  void SetElementValue(const std::string &name, const std::string &text);
  // The size of the laid-out page in pixels: 0 x 0 without a display.
  void GetContentSize(int32_t &width, int32_t &height) const;

  const Document &page() const { return page_; }
  void attach_page_view(PageView *view) { page_view_ = view; }
  PageView *page_view() const { return page_view_; }

  // The user's changes, as the view reports them (and tests drive them).
  void user_type(int32_t field, std::string text);
  void user_check(int32_t field, bool checked);
  void user_choose(int32_t field, int32_t option);
  // A button of the page pressed: nothing happens unless the control gives it a meaning.
  virtual void user_press(int32_t field);

  // A scripted answer of the prompt service sets the page's fields as the user would.
  std::vector<std::pair<std::string, std::string>> prompt_fields() const override;
  bool set_prompt_field(const std::string &name, const std::string &value) override;

 protected:
  // Shows page: the widget is rebuilt and the content measured where there is a display.
  void load(Document page);

 private:
  Document page_;
  ContentSize size_;
  PageView *page_view_ = nullptr;
};

}  // namespace htmlcontrol
