// A spreadsheet data source: instance n is row n of the range in the chosen column of an .xls
// workbook, read through FreeXL.
#include <freexl.h>

#include "ado/text_codec.h"
#include "cell_range.h"
#include "com/basic.h"
#include "data_rows.h"
#include "objects/string_processing.h"

namespace objects {
namespace {

class Workbook {
 public:
  explicit Workbook(const std::string &path) : path_(path) {
    const auto native = existing_file(path);
    if (!native) data_file_not_found(path);
    const int status = freexl_open(native->c_str(), &handle_);
    if (status == FREEXL_FILE_NOT_FOUND) data_file_not_found(path);
    if (status != FREEXL_OK) refuse_data("The file " + path + " is no .xls workbook");
  }
  ~Workbook() {
    if (handle_ != nullptr) freexl_close(handle_);
  }
  Workbook(const Workbook &) = delete;
  Workbook &operator=(const Workbook &) = delete;

  // Makes the named sheet (any letter case), or the first for "", the one cells come from.
  void select_sheet(const std::string &name) {
    unsigned int count = 0;
    if (freexl_get_info(handle_, FREEXL_BIFF_SHEET_COUNT, &count) != FREEXL_OK || count == 0) {
      refuse_data("The workbook " + path_ + " has no sheet");
    }
    for (unsigned short index = 0; index < count; ++index) {
      const char *utf8 = nullptr;
      if (freexl_get_worksheet_name(handle_, index, &utf8) != FREEXL_OK || utf8 == nullptr) continue;
      if (name.empty() || same_text(ado::Windows1252FromUtf8(utf8), name)) {
        if (freexl_select_active_worksheet(handle_, index) != FREEXL_OK) break;
        return;
      }
    }
    refuse_data("The workbook " + path_ + " has no sheet " + name);
  }

  // The cell as text: numbers as CStr gives them, "" for an empty cell or one past the sheet.
  std::string cell(int32_t row, int32_t column) const {
    FreeXL_CellValue value;
    if (freexl_get_cell_value(handle_, static_cast<unsigned int>(row - 1), static_cast<unsigned short>(column - 1),
                              &value) != FREEXL_OK) {
      return {};
    }
    switch (value.type) {
      case FREEXL_CELL_INT: return com::CStr(com::Variant(static_cast<int32_t>(value.value.int_value)));
      case FREEXL_CELL_DOUBLE: return com::CStr(com::Variant(value.value.double_value));
      case FREEXL_CELL_TEXT:
      case FREEXL_CELL_SST_TEXT:
      case FREEXL_CELL_DATE:
      case FREEXL_CELL_DATETIME:
      case FREEXL_CELL_TIME:
        return value.value.text_value != nullptr ? ado::Windows1252FromUtf8(value.value.text_value) : std::string();
      default: return {};
    }
  }

 private:
  std::string path_;
  const void *handle_ = nullptr;
};

}  // namespace

DataRows spreadsheet_rows(const ReplicationSettings &settings) {
  const auto range = parse_cell_range(settings.range);
  if (!range) refuse_data("The range " + settings.range + " does not read");
  const auto column = range_column(*range, settings.column);
  if (!column) refuse_data("The column " + settings.column + " is not inside the range " + settings.range);
  Workbook workbook(settings.file_name);
  workbook.select_sheet(range->sheet);
  DataRows rows;
  for (int32_t row = range->first_row; row <= range->last_row; ++row) rows.push_back(workbook.cell(row, *column));
  return rows;
}

}  // namespace objects
