#include "objects/generated_values.h"

#include <optional>

#include "com/error.h"
#include "data_rows.h"

namespace objects {

// A data source as read from its text form, with the rows of the kinds fed from outside data
// or the error that kept them from being read.
struct GeneratedValues::Source {
  ReplicationSettings settings;
  DataRows rows;
  std::optional<com::Error> failure;

  // The value of the instance, or nothing past the end of the data.
  std::optional<std::string> value(int32_t instance) const {
    switch (settings.kind) {
      case ds_entered: return std::string();
      case ds_constant: return settings.constant_value;
      case ds_series: {
        std::string value;
        if (series_value(settings, instance, value)) return value;
        return std::nullopt;
      }
      case ds_text_file:
      case ds_spreadsheet:
      case ds_query:
        if (failure) throw *failure;
        if (instance < 1 || static_cast<size_t>(instance) > rows.size()) return std::nullopt;
        return rows[static_cast<size_t>(instance) - 1];
      default:
        // Functions name code from templates that may come from anywhere: nothing is run.
        return std::nullopt;
    }
  }
};

namespace {

DataRows read_rows(const ReplicationSettings &settings) {
  switch (settings.kind) {
    case ds_text_file: return text_file_rows(settings);
    case ds_spreadsheet: return spreadsheet_rows(settings);
    case ds_query: return query_rows(settings);
    default: return {};
  }
}

}  // namespace

GeneratedValues::GeneratedValues() = default;
GeneratedValues::~GeneratedValues() = default;

const GeneratedValues::Source &GeneratedValues::source(std::string_view text_form) {
  if (auto found = sources_.find(text_form); found != sources_.end()) return *found->second;
  auto settings = ReplicationSettings::from_text(text_form);
  if (!settings) refuse_data("The data-source settings text does not read");
  auto source = std::make_unique<Source>();
  source->settings = std::move(*settings);
  try {
    source->rows = read_rows(source->settings);
  } catch (const com::Error &error) {
    source->failure = error;
  }
  return *sources_.emplace(std::string(text_form), std::move(source)).first->second;
}

std::string GeneratedValues::value(std::string_view text_form, int32_t instance) {
  return source(text_form).value(instance).value_or(std::string());
}

bool GeneratedValues::end_of_data(std::string_view text_form, int32_t instance) {
  const Source &found = source(text_form);
  if (found.failure) return true;
  return !found.value(instance).has_value();
}

void GeneratedValues::reset() { sources_.clear(); }

}  // namespace objects
