// Reads arbitrary bytes as a page from a template author or an import file. Nothing may crash;
// every field the page gives reads back what is written into it, as the forms write it.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "htmlcontrol/page_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *input, size_t size) {
  if (size > htmlcontrol::largest_page) return 0;
  const std::string page(reinterpret_cast<const char *>(input), size);
  htmlcontrol::Document document = htmlcontrol::read_page(page);
  (void)document.answers("AOHTML_");
  for (size_t index = 0; index < document.fields.size() && index < 64; ++index) {
    const htmlcontrol::Field &field = document.fields[index];
    if (field.name.empty() || document.find(field.name) != static_cast<int32_t>(index)) continue;
    std::string name = field.name;
    if (field.kind == htmlcontrol::FieldKind::text || field.kind == htmlcontrol::FieldKind::hidden) {
      document.write(name, "x<b>&amp;");
      if (document.read(name) != "x<b>&amp;") std::abort();
    } else if (field.kind == htmlcontrol::FieldKind::check_box) {
      document.write(name, "True");
      if (document.read(name) != "TRUE") std::abort();
    } else if (field.kind == htmlcontrol::FieldKind::select && !field.options.empty()) {
      std::string value = field.options.back().value;
      document.write(name, value);
      if (document.read(name) != value) std::abort();
    }
  }
  return 0;
}
