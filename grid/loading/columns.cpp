// The cell grid's columns of the loaded table: one per field with its title, width, length,
// choice list, letter case and edit mode, then the hidden row-identifier column; and the members
// that change one column afterwards.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "Grid.h"
#include "com/array.h"
#include "com/basic.h"
#include "com/error.h"
#include "forms/application.h"
#include "ignoring_errors.h"

namespace qorvgrid {
namespace {

constexpr int32_t header_line_twips = 270;
constexpr int32_t row_id_column_twips = 2000;
constexpr int32_t default_max_length = 80;

// The tag-attribute fields of the object table, which the grid shows but never edits.
const char *const object_attribute_fields[] = {"TAGDOMAIN", "TAGNAME",  "TAGTYPE",  "TASKNAME", "TAGSEGMENT",
                                               "TAGOFFSET", "TAGSIZE", "TAGFLAGS", "TAGDIMEN"};

// Both sides are upper-cased, so 'r' finds either case. The cast to unsigned char is needed
// because toupper is undefined for negative char values.
bool has_flag(const std::string &flags, char letter) {
  return com::UCase(flags).find(static_cast<char>(std::toupper(static_cast<unsigned char>(letter)))) !=
         std::string::npos;
}

// The widest line of a text whose lines are separated by CR LF.
int32_t widest_line(const std::string &text, const forms::Font &font) {
  int32_t widest = 0;
  size_t start = 0;
  while (true) {
    // On the last line end is npos, and substr cuts the oversized length at the end of the text.
    // For "Tag\r\nName" the first end is 3 and the next start 5.
    size_t end = text.find("\r\n", start);
    widest = std::max(widest, forms::text_width(text.substr(start, end - start), font));
    if (end == std::string::npos) return widest;
    start = end + 2;
  }
}

// Halves go to the even neighbour under the default rounding mode: 2.5 gives 2, 3.5 gives 4.
int32_t rounded(double value) { return static_cast<int32_t>(std::nearbyint(value)); }

}  // namespace

void Grid::SetupColumns() { value_columns_ = LayOutColumns(cells(), true); }

// Rebuilds the columns from mFields and returns the indexes of those that are not tag information.
// Most properties are set under an ignoring_errors of their own, so a failure costs that one
// property and the layout goes on.
std::vector<int32_t> Grid::LayOutColumns(forms::CellGrid &grid, bool quoted_tag_keys) {
  std::string table;
  ignoring_errors([&] { table = LastTableName(); });
  com::Variant widths = SavedColumnWidths(table);
  while (grid.ColumnCount() > 0) grid.RemoveColumn(grid.ColumnCount() - 1);
  // DefaultColumnWidth measures titles and keys with mFont, so the font must be taken before the
  // loop.
  mFont = grid.get_Font();
  int32_t header_lines = 1;
  std::vector<int32_t> value_columns;
  std::string previous_name;
  for (int32_t c = 0; c < mFieldCount; ++c) {
    com::Ptr<qv::IField> field;
    ignoring_errors([&] { field = mFields->get_Item(com::Variant(c + 1)); });
    // Appended before the null check so that column c stays field c + 1. A null field leaves a
    // bare column that is not in the result.
    grid.AppendColumn();
    if (!field) continue;
    const std::string name = field->get_Name();
    // A field named like the one before it counts as tag information: names A, A, B return columns
    // 0 and 2. The c > 0 test keeps a first field with an empty name from matching the initial
    // previous_name.
    const bool tag_information = c > 0 && name == previous_name;
    previous_name = name;
    if (!tag_information) value_columns.push_back(c);
    ignoring_errors([&] {
      int32_t length = com::CLng(com::Variant(field->get_Size()));
      grid.put_ColumnMaxLength(c, length < 1 ? default_max_length : length);
    });
    ignoring_errors([&] { grid.put_ColumnChoiceList(c, ChoiceList(*field, quoted_tag_keys && field->get_TypeName() == "TAGKEY")); });
    // This counts bars, not lines: a title with two bars gives 2, and the one added in the header
    // height makes it three lines, 3 * 270 = 810 twips.
    ignoring_errors([&] { header_lines = std::max(header_lines, mStringProcessing->CountOf(field->get_Title(), "|")); });
    ignoring_errors([&] { grid.put_ColumnTitle(c, mStringProcessing->ReplaceAll(field->get_Title(), "|", "\r\n")); });
    ignoring_errors([&] { grid.put_ColumnUpperCase(c, field->get_UpperCase()); });
    // What is typed into a column of tag information would be written nowhere.
    ignoring_errors([&] {
      const bool read_only = tag_information || has_flag(field->get_Flags(), 'r');
      grid.put_ColumnEditMode(c, read_only ? forms::cell_read_only : forms::cell_editable);
    });
    // Saved entries count from 1, with names in row 1 and widths in row 2, so a result below 1
    // means the user has no width for this field.
    ignoring_errors([&] {
      int32_t saved = widths.is_array() ? mStringProcessing->FindInRow(widths, 1, field->get_Name()) : 0;
      grid.put_ColumnWidth(c, saved >= 1 ? com::CLng(widths.array().get({2, saved})) : DefaultColumnWidth(*field));
    });
  }
  int32_t row_ids = grid.AppendColumn();
  grid.put_ColumnTitle(row_ids, "Row ID");
  grid.put_ColumnWidth(row_ids, row_id_column_twips);
  grid.put_ColumnHidden(row_ids, !mDebugMode);
  grid.put_ColumnHeaderHeight((header_lines + 1) * header_line_twips);
  // This has to follow the loop, which sets edit modes and choice lists itself. A name the table
  // lacks resolves to column -1 and is skipped.
  ignoring_errors([&] {
    if (com::UCase(FirstTableName()) != "OBJECT") return;
    for (const char *name : object_attribute_fields) SetFieldToReadOnly(com::Variant(name), com::Variant::missing());
  });
  return value_columns;
}

// Turns comma-separated keys into the tab-separated list of the cell grid: "A,B" becomes "A\tB",
// or "'A\t'B" with tag_keys. Without keys the result is empty, whatever the flags.
std::string Grid::ChoiceList(qv::IField &field, bool tag_keys) {
  std::string keys = field.get_KeyValues();
  if (keys.empty()) return keys;
  std::string list = tag_keys ? "'" + mStringProcessing->ReplaceAll(keys, ",", "\t'")
                              : mStringProcessing->ReplaceAll(keys, ",", "\t");
  // The leading tab adds an empty first choice, so a field with flag b and no default can be left
  // blank.
  if (has_flag(field.get_Flags(), 'b') && com::Trim(field.get_DefaultValue()).empty()) list = "\t" + list;
  return list;
}

int32_t Grid::DefaultColumnWidth(qv::IField &field) {
  // The display size in 16 bits, as the width was always reckoned: a size past it is an error.
  int32_t sized = 10 * field.get_TitleWidth() + 100;
  // A title width of 3266 gives 32760 and passes; 3267 gives 32770 and raises. LayOutColumns
  // ignores that error, and the column keeps the width it was appended with.
  if (sized > INT16_MAX || sized < INT16_MIN) com::raise(com::err::overflow);
  int32_t titled = std::max(600, rounded(1.3 * widest_line(mStringProcessing->ReplaceAll(field.get_Title(), "|", "\r\n"), mFont)));
  int32_t width = std::max(sized, titled);
  std::string keys = field.get_KeyValues();
  if (!com::Trim(keys).empty()) {
    const com::Variant items = mStringProcessing->Split(keys, com::Variant(","));
    const com::Array &list = items.array();
    // The items are read from index 1. A key measuring 700 asks for 1.3 * 700 + 100 = 1010, and
    // the widest demand wins.
    for (int32_t i = 1; i <= list.ubound(); ++i) {
      width = std::max(width, rounded(1.3 * forms::text_width(com::CStr(list.get({i})), mFont) + 100));
    }
  }
  return width;
}

// Compares without regard to case and returns the first match, so of several fields with one name
// the leftmost is found; -1 means none.
int32_t Grid::FindColumn(const std::string &name) {
  if (!mFields) return -1;
  const std::string wanted = com::UCase(name);
  for (int32_t c = 0; c < mFieldCount; ++c) {
    com::Ptr<qv::IField> field = mFields->get_Item(com::Variant(c + 1));
    if (field && com::UCase(field->get_Name()) == wanted) return c;
  }
  return -1;
}

// A name that is not blank decides alone: if it is unknown the result is -1, even when an index
// was given. With neither, column 0 is meant.
int32_t Grid::ColumnNamed(const com::Variant &FieldName, const com::Variant &ColumnIndex) {
  std::string name = FieldName.is_missing() || FieldName.is_empty() ? std::string() : com::CStr(FieldName);
  if (!com::Trim(name).empty()) return FindColumn(name);
  return ColumnIndex.is_missing() || ColumnIndex.is_empty() ? 0 : com::CLng(ColumnIndex);
}

bool Grid::IsFieldColumn(int32_t column) const { return mFields && column >= 0 && column <= mFieldCount - 1; }

void Grid::SetFieldToReadOnly(const com::Variant &FieldName, const com::Variant &ColumnIndex) {
  int32_t column = ColumnNamed(FieldName, ColumnIndex);
  // Fields can be loaded before their columns are laid out, so the column must exist in the cell
  // grid too.
  if (!IsFieldColumn(column) || cells().ColumnCount() <= column) return;
  cells().put_ColumnEditMode(column, forms::cell_read_only);
  cells().put_ColumnChoiceList(column, "");
}

void Grid::SetFieldToReadWrite(const com::Variant &FieldName, const com::Variant &ColumnIndex) {
  int32_t column = ColumnNamed(FieldName, ColumnIndex);
  if (!IsFieldColumn(column) || cells().ColumnCount() <= column) return;
  cells().put_ColumnEditMode(column, forms::cell_editable_again);
  cells().put_ColumnChoiceList(column, ChoiceList(*mFields->get_Item(com::Variant(column + 1)), false));
}

void Grid::SetAutoFillField(const com::Variant &FieldName, const com::Variant &ColumnIndex,
                            const com::Variant &AutoFillValue, const com::Variant &SetToReadOnly) {
  // Cleared first, so an unknown field or a failing conversion leaves no auto-fill column set.
  mAutoFillColumn = -1;
  int32_t column = ColumnNamed(FieldName, ColumnIndex);
  if (!IsFieldColumn(column)) return;
  mAutoFillColumn = column;
  std::string value = AutoFillValue.is_missing() || AutoFillValue.is_empty() ? std::string() : com::CStr(AutoFillValue);
  // A blank value keeps the earlier mAutoFillValue, so the column can be changed alone.
  if (!com::Trim(value).empty()) mAutoFillValue = value;
  if (!SetToReadOnly.is_missing() && !SetToReadOnly.is_empty() && com::CBool(SetToReadOnly)) {
    SetFieldToReadOnly(FieldName, ColumnIndex);
  }
  ShowNewRowLine();
}

}  // namespace qorvgrid
