#include "pages/xref_page.h"

#include <string>
#include <vector>

#include "forms/application.h"
#include "forms/flex_grid.h"
#include "pages/page_templates.h"
#include "sheet/CTagSheet.h"

namespace tageditor {
namespace {

// Cells and names are read up to 256 characters.
constexpr int32_t cell_width = 256;

std::string field_text(QVCFG_FLD *field) {
  char text[cell_width + 1];
  text[0] = '\0';
  qvCfgFld_get_value(field, text, cell_width + 1);
  return text;
}

std::string xref_name(QVCFG_XREF *row) {
  char text[cell_width + 1];
  text[0] = '\0';
  qvCfgXREF_get_attrval(row, QVCFGXREF_ATTR_NAME, text, cell_width + 1);
  std::string name = text;
  return name.substr(0, name.find('['));
}

// Column widths in pixels: 8 per title character, the first column (the tag names) 8 per
// character of its field, so that a whole name fits.
int32_t column_width(QVCFG_FLD *field, const std::string &title, bool first) {
  const int32_t characters = first ? qvCfgFld_get_size(field) : static_cast<int32_t>(title.size());
  return 8 * characters * forms::Screen::TwipsPerPixelX();
}

}  // namespace

CXrefPage::CXrefPage(forms::PropertySheet &sheet) : CQVTagPage(sheet, page_template(xref_template)) {}

bool CXrefPage::OnInitDialog() {
  CQVTagPage::OnInitDialog();
  auto *grid = dynamic_cast<forms::FlexGrid *>(item(id_xref_grid));
  CTagSheet *sheet = CTagSheet::current();
  if (grid == nullptr || sheet == nullptr) return true;
  QVCFG_CDB *references = nullptr;
  qvCfgXREF_get_cdb(sheet->session(), &references);
  std::vector<QVCFG_FLD *> fields;
  for (int32_t index = 0, count = qvCfgCDB_num_fld(references); index < count; ++index) {
    QVCFG_FLD *field = nullptr;
    if (qvCfgCDB_nth_fld(references, index, &field) == 0) fields.push_back(field);
  }
  const int32_t columns = static_cast<int32_t>(fields.size());
  grid->put_Rows(1);
  grid->put_FixedRows(columns > 0 ? 1 : 0);
  grid->put_FixedCols(0);
  grid->put_Cols(columns);
  for (int32_t column = 0; column < columns; ++column) {
    const char *heading = qvCfgFld_get_title(fields[column]);
    std::string title = heading != nullptr ? heading : "";
    title = title.substr(0, title.find('/'));
    grid->put_TextMatrix(0, column, title);
    grid->put_ColWidth(column, column_width(fields[column], title, column == 0));
  }
  const std::string name = sheet->tag_name();
  QVCFG_XREF *row = nullptr;
  qvCfgXREF_create(&row);
  qvCfgXREF_select_begin(references);
  // The rows are read first and the grid sized once: growing it by a row at a time costs a
  // copy of a row for each.
  std::vector<std::vector<std::string>> rows;
  for (int32_t status = qvCfgXREF_select_name(references, name.c_str(), row); status == 0;
       status = qvCfgXREF_select_next(references, row)) {
    // The selection runs on past the tag's own rows: the first row of another name ends it.
    if (xref_name(row) != name) break;
    std::vector<std::string> &texts = rows.emplace_back();
    texts.reserve(fields.size());
    for (QVCFG_FLD *field : fields) texts.push_back(field_text(field));
  }
  grid->put_Rows(1 + static_cast<int32_t>(rows.size()));
  for (size_t at = 0; at < rows.size(); ++at) {
    for (int32_t column = 0; column < columns; ++column) {
      grid->put_TextMatrix(static_cast<int32_t>(at) + 1, column, std::move(rows[at][static_cast<size_t>(column)]));
    }
  }
  qvCfgXREF_select_end(references);
  qvCfgXREF_destroy(&row);
  return true;
}

bool CXrefPage::OnSetActive() {
  SetModified(false);
  return CQVTagPage::OnSetActive();
}

}  // namespace tageditor
