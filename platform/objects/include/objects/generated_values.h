// The values that a template variable's data source gives each instance number, from the data
// source's text form (template_settings.h). Errors are com::Error: 5 for a text form or data
// that do not read, 53 for a data file that cannot be read.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace objects {

class GeneratedValues {
 public:
  GeneratedValues();
  ~GeneratedValues();

  // The value for the instance: "" where the data source has none (the entered-value and
  // function kinds, past the end of the data). Raises the error that kept a data file or query
  // from being read.
  std::string value(std::string_view text_form, int32_t instance);
  // Whether the data source has no value for the instance: never for entered values and
  // constants, always for functions and unknown kinds, and where the data could not be read.
  bool end_of_data(std::string_view text_form, int32_t instance);
  // Forgets the files and query rows read so far: each is read once, on first use of a text
  // form, until then.
  void reset();

 private:
  struct Source;
  const Source &source(std::string_view text_form);

  std::map<std::string, std::unique_ptr<Source>, std::less<>> sources_;
};

}  // namespace objects
