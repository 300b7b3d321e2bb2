// The column widths a user gives a table, kept per user under the table's name (so tables of
// one name in different applications share them) as the name/value text of field names and
// widths in twips.
#include <string>

#include "Grid.h"
#include "com/array.h"
#include "com/basic.h"
#include "com/error.h"
#include "settings/settings.h"

namespace qorvgrid {
namespace {

constexpr const char *widths_application = "Haldrex";
constexpr const char *widths_section = "Grid";

std::string widths_key(const std::string &table) { return table + " Column Widths"; }

}  // namespace

com::Variant Grid::SavedColumnWidths(const std::string &table) {
  try {
    std::string text = settings::get_setting(widths_application, widths_section, widths_key(table));
    if (!text.empty()) return mStringProcessing->ItemsToArray(text);
  } catch (const com::Error &) {
  }
  return com::Variant(com::Array(com::VarType::Variant, {{0, 2}, {0, 0}}));
}

void Grid::SaveColumnWidth(int32_t column) {
  if (mLoading) return;
  try {
    const std::string table = LastTableName();
    // The row-identifier column has no field: its width goes under an empty name, which no
    // column reads.
    std::string name;
    if (column >= 0 && column < mFieldCount) name = mFields->get_Item(com::Variant(column + 1))->get_Name();
    const int32_t width = cells().get_ColumnWidth(column);
    com::Variant widths = SavedColumnWidths(table);
    com::Array &pairs = widths.array();
    int32_t entry = mStringProcessing->FindInRow(widths, 1, name);
    if (entry < 1) {
      entry = pairs.ubound(2) + 1;
      pairs.redim_preserve({{0, 2}, {0, entry}});
      pairs.set({1, entry}, com::Variant(name));
    }
    pairs.set({2, entry}, com::Variant(width));
    settings::save_setting(widths_application, widths_section, widths_key(table), mStringProcessing->ArrayToItems(widths));
  } catch (const com::Error &) {
  }
}

void Grid::ResetColumnWidths() {
  try {
    settings::save_setting(widths_application, widths_section, widths_key(LastTableName()), "");
    mLoading = true;
    for (int32_t c = 0; c < mFieldCount; ++c) {
      cells().put_ColumnWidth(c, DefaultColumnWidth(*mFields->get_Item(com::Variant(c + 1))));
    }
  } catch (const com::Error &) {
  }
  mLoading = false;
}

}  // namespace qorvgrid
