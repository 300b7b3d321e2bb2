#include "htmlcontrol/page_control.h"

#include "com/basic.h"
#include "forms/application.h"
#include "forms/form.h"

namespace htmlcontrol {
namespace {

ContentMeasure &installed_measure() {
  static ContentMeasure measure;
  return measure;
}

}  // namespace

void set_content_measure(ContentMeasure measure) { installed_measure() = std::move(measure); }

PageControl::PageControl(forms::Container &parent, std::string name, std::string kind)
    : forms::HostedControl(parent, std::move(name), std::move(kind)) {}

PageControl::~PageControl() {
  if (page_view_ != nullptr) page_view_->forget();
}

void PageControl::load(Document page) {
  form().ensure_loaded();  // as a control's first use loads its form
  page_ = std::move(page);
  size_ = ContentSize{};
  // The size is the page as the view lays it out; where there is no display there is none.
  if (installed_measure() && forms::ensure_application()) size_ = installed_measure()(page_);
  if (page_view_ != nullptr) page_view_->page_loaded();
}

std::string PageControl::GetElementValue(const std::string &name) const { return page_.read(name); }

void PageControl::SetElementValue(const std::string &name, const std::string &text) {
  form().ensure_loaded();
  if (page_.write(name, text) && page_view_ != nullptr) page_view_->values_changed();
}

void PageControl::GetContentSize(int32_t &width, int32_t &height) const {
  width = size_.width;
  height = size_.height;
}

void PageControl::user_type(int32_t field, std::string text) { page_.type_text(field, std::move(text)); }

void PageControl::user_check(int32_t field, bool checked) {
  page_.set_checked(field, checked);
  // Checking a radio unchecks the others of its group.
  if (page_view_ != nullptr && page_.fields[field].kind == FieldKind::radio) page_view_->values_changed();
}

void PageControl::user_choose(int32_t field, int32_t option) { page_.choose(field, option); }

// A page's form is sent nowhere: the dialog around the page has its own buttons for that.
void PageControl::user_press(int32_t /*field*/) {}

std::vector<std::pair<std::string, std::string>> PageControl::prompt_fields() const {
  std::vector<std::pair<std::string, std::string>> fields;
  for (const Field &field : page_.fields) {
    // A password is not shown to the prompt service, whose questions are logged.
    if (field.kind == FieldKind::button || field.kind == FieldKind::password || field.name.empty() ||
        page_.find(field.name) != &field - page_.fields.data())
      continue;
    fields.emplace_back(field.name, page_.read(field.name));
  }
  return fields;
}

bool PageControl::set_prompt_field(const std::string &name, const std::string &value) {
  int32_t index = page_.find(name);
  if (index < 0) return false;
  const Field &field = page_.fields[index];
  switch (field.kind) {
    case FieldKind::check_box:
      user_check(index, com::UCase(value) == "TRUE");
      break;
    case FieldKind::text:
    case FieldKind::password:
    case FieldKind::text_area:
      user_type(index, value);
      break;
    default:  // a radio or an option is chosen as a write chooses it
      page_.write(name, value);
      break;
  }
  if (page_view_ != nullptr) page_view_->values_changed();
  return true;
}

}  // namespace htmlcontrol
