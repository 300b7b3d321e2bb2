// Reads arbitrary bytes as the numbers of instance creation read from outside texts: a count a
// user typed or a template computed, and the instance text of a qualified name a client gave.
// Nothing may crash; a number beyond 32 bits is refused with error 6 and nothing else.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string_view>

#include "com/error.h"
#include "instance_numbers.h"

namespace {

template <class F>
void refused_only_as_overflow(F &&read) {
  try {
    read();
  } catch (const com::Error &error) {
    if (error.number() != com::err::overflow) std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  const std::string_view text(reinterpret_cast<const char *>(data), size);
  refused_only_as_overflow([&] { templatelib::RoundedLong(templatelib::LeadingNumber(text)); });
  refused_only_as_overflow([&] {
    if (const std::optional<double> number = templatelib::InstanceTextNumber(text)) templatelib::RoundedLong(*number);
  });
  return 0;
}
