// Reads arbitrary bytes as the texts of an imported template: its field and attribute lists,
// the variable references of its texts and the prompt page of its variables. Nothing may crash,
// and no text may open an element of its own on the page.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "objects/field_list.h"
#include "objects/prompt_page.h"
#include "objects/string_processing.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *input, size_t size) {
  const std::string text(reinterpret_cast<const char *>(input), size);
  std::vector<objects::PromptField> fields;
  for (const objects::NameValue &item : objects::parse_field_list(text)) {
    fields.push_back({item.first, static_cast<int32_t>(item.second.size() % 5), item.second, objects::split(item.second)});
  }
  for (const std::string &name : objects::scan_names(text, false)) fields.push_back({name, 0, text});
  (void)objects::scan_names(text, true, "<<", ">>");
  // The same fields with plain texts: every "<" of the page must be one the page writes itself,
  // so both pages have as many.
  std::vector<objects::PromptField> plain = fields;
  for (objects::PromptField &field : plain) {
    field.name = field.prompt = "x";
    for (std::string &item : field.items) item = "x";
  }
  auto tags = [](const std::string &page) { return std::count(page.begin(), page.end(), '<'); };
  if (tags(objects::prompt_page(text, fields)) != tags(objects::prompt_page(text, plain))) std::abort();
  return 0;
}
