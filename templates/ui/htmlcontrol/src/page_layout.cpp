// Each block is a row of widgets; blocks stack from the top. The reader bounds how deep tables
// nest, so building the cells of a table inside a cell recurses only that far.
#include "page_layout.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "forms/qt_host.h"

namespace htmlcontrol::ui {
namespace {

using forms::qt_host::from_1252;

// Stands in for a column count of zero or less.
constexpr int default_columns = 20;

// Heading sizes relative to the page's text, as browsers draw them.
qreal heading_scale(int32_t level) {
  // Indexed by the level itself, so slot 0 is only a filler. Level 2 on a 10-point font gives 15
  // points; levels 0 and 7 are out of range and give 1.0.
  static constexpr qreal scales[] = {1.0, 2.0, 1.5, 1.17, 1.0, 0.83, 0.67};
  return level >= 1 && level <= 6 ? scales[level] : 1.0;
}

QLabel *run_label(const TextRun &run, QWidget *parent) {
  auto *label = new QLabel(parent);
  label->setTextFormat(Qt::PlainText);
  label->setText(from_1252(run.text));
  QFont font = label->font();
  font.setBold(font.bold() || run.bold || run.heading > 0);  // a header cell's text is bold
  font.setItalic(run.italic);
  if (run.heading > 0) font.setPointSizeF(font.pointSizeF() * heading_scale(run.heading));
  label->setFont(font);
  // Only texts of more than 60 characters may wrap; a shorter one keeps its line whole and counts
  // with its full width in the page's size.
  label->setWordWrap(run.text.size() > 60);
  return label;
}

// A caption shown as it is written: '&' marks no access key.
QString plain_caption(const std::string &text) { return from_1252(text).replace('&', "&&"); }

int text_width(QWidget *widget, int32_t columns) {
  // With characters 8 pixels wide on average and no column count, this is 8 * 20 + 12 = 172
  // pixels.
  return widget->fontMetrics().averageCharWidth() * (columns > 0 ? columns : default_columns) + 12;
}

// Makes the bare widget of a field. Apart from a button's caption and a list's options it sets no
// content, because build_page ends with show_values. A hidden field gives nullptr, and line() then
// leaves its slot empty.
QWidget *field_widget(const Field &field, QWidget *parent) {
  switch (field.kind) {
    case FieldKind::text:
    case FieldKind::password: {
      auto *edit = new QLineEdit(parent);
      if (field.kind == FieldKind::password) edit->setEchoMode(QLineEdit::Password);
      edit->setFixedWidth(text_width(edit, field.columns));
      return edit;
    }
    case FieldKind::check_box:
      return new QCheckBox(parent);
    case FieldKind::radio: {
      auto *radio = new QRadioButton(parent);
      radio->setAutoExclusive(false);  // a group is the radios of one name, which the page keeps
      return radio;
    }
    case FieldKind::select: {
      auto *list = new QComboBox(parent);
      // Items keep the order of the options, so that field.selected can serve as the list's index
      // in show_values.
      for (const Option &option : field.options) list->addItem(from_1252(option.text));
      return list;
    }
    case FieldKind::text_area: {
      auto *edit = new QPlainTextEdit(parent);
      edit->setFixedWidth(text_width(edit, field.columns));
      // Three rows at a line spacing of 16 pixels give 3 * 16 + 12 = 60 pixels.
      edit->setFixedHeight(edit->fontMetrics().lineSpacing() * (field.rows > 0 ? field.rows : 2) + 12);
      return edit;
    }
    case FieldKind::button: {
      auto *button = new QPushButton(plain_caption(field.value), parent);
      // Enter in a field presses no button of the page: pages are not submitted.
      button->setAutoDefault(false);
      button->setDefault(false);
      return button;
    }
    case FieldKind::hidden:
      break;
  }
  return nullptr;
}

// Walks the page recursively: blocks() adds what block() returns, block() hands over to line() or
// table(), and table() calls blocks() again for the content of a cell. It holds the document and
// the field list by reference, so both must outlive it.
class Builder {
 public:
  Builder(const Document &page, std::vector<QWidget *> &fields) : page_(page), fields_(fields) {
    // Every field gets a null slot first, since line() stores widgets by field index and in page
    // order. This also drops pointers left from a previous page.
    fields_.assign(page.fields.size(), nullptr);
  }

  void blocks(const std::vector<Block> &blocks, QVBoxLayout *column, QWidget *parent) {
    for (const Block &block : blocks) column->addWidget(this->block(block, parent));
  }

 private:
  QWidget *block(const Block &block, QWidget *parent) {
    switch (block.kind) {
      case BlockKind::rule: {
        auto *rule = new QFrame(parent);
        rule->setFrameShape(QFrame::HLine);
        rule->setFrameShadow(QFrame::Sunken);
        return rule;
      }
      case BlockKind::blank_line: {
        auto *blank = new QLabel(parent);
        blank->setFixedHeight(blank->fontMetrics().lineSpacing());
        return blank;
      }
      case BlockKind::table:
        return table(page_.tables[block.table], parent);
      default:
        return line(block, parent);
    }
  }

  QWidget *line(const Block &block, QWidget *parent) {
    auto *line = new QWidget(parent);
    auto *row = new QHBoxLayout(line);
    row->setContentsMargins(0, block.kind == BlockKind::heading ? 4 : 0, 0, 0);
    if (block.kind == BlockKind::list_item) {
      // Replaces the margins set above; an item at level 2 starts 32 pixels in.
      row->setContentsMargins(16 * block.level, 0, 0, 0);
      auto *marker = new QLabel(block.number > 0 ? QString::number(block.number) + "." : QString(QChar(0x2022)), line);
      marker->setTextFormat(Qt::PlainText);
      row->addWidget(marker);
    }
    for (const Item &item : block.items) {
      // A negative index marks a text run; from 0 up it is the field's place in the page and in
      // fields_.
      if (item.field < 0) {
        row->addWidget(run_label(item.run, line));
        continue;
      }
      if (QWidget *field = field_widget(page_.fields[item.field], line)) {
        fields_[item.field] = field;
        row->addWidget(field);
      }
    }
    // Takes up the spare width, so the widgets stay together at the left.
    row->addStretch(1);
    return line;
  }

  QWidget *table(const Table &table, QWidget *parent) {
    auto *grid_widget = new QWidget(parent);
    auto *grid = new QGridLayout(grid_widget);
    grid->setContentsMargins(0, 0, 0, 0);
    for (size_t row = 0; row < table.rows.size(); ++row) {
      // Counts grid columns, not cells: after a first cell that spans 2, the next one goes to
      // column 2.
      int column = 0;
      for (const Cell &cell : table.rows[row].cells) {
        auto *cell_widget = new QWidget(grid_widget);
        auto *cell_column = new QVBoxLayout(cell_widget);
        cell_column->setContentsMargins(2, 2, 2, 2);
        // This must come before the cell's blocks are built. run_label reads the inherited font
        // once and then fixes bold on the label, so a bold set later would not reach it.
        if (cell.header) {
          QFont font = cell_widget->font();
          font.setBold(true);
          cell_widget->setFont(font);
        }
        blocks(cell.blocks, cell_column, cell_widget);
        // Cells sit in the middle of their row, as browsers place them.
        grid->addWidget(cell_widget, static_cast<int>(row), column, 1, cell.column_span, Qt::AlignLeft | Qt::AlignVCenter);
        column += cell.column_span;
      }
    }
    // columnCount() is one past the last column in use, so an empty column takes the spare width
    // and the cells stay at the left.
    grid->setColumnStretch(grid->columnCount(), 1);
    return grid_widget;
  }

  const Document &page_;
  std::vector<QWidget *> &fields_;
};

}  // namespace

QWidget *build_page(const Document &page, std::vector<QWidget *> &fields, QWidget *parent) {
  auto *content = new QWidget(parent);
  content->setBackgroundRole(QPalette::Base);
  content->setAutoFillBackground(true);
  auto *column = new QVBoxLayout(content);
  column->setContentsMargins(8, 8, 8, 8);
  column->setSpacing(4);
  Builder(page, fields).blocks(page.blocks, column, content);
  column->addStretch(1);
  // Needs the widgets that the builder has just stored in fields.
  show_values(page, fields);
  return content;
}

// Null slots are skipped, and so are buttons, which match no case because their caption was set
// when they were built.
void show_values(const Document &page, const std::vector<QWidget *> &fields) {
  for (size_t index = 0; index < fields.size() && index < page.fields.size(); ++index) {
    QWidget *widget = fields[index];
    if (widget == nullptr) continue;
    // Held until the end of this pass. Without it a text area would report the new text through
    // textChanged, as if the user had typed it.
    QSignalBlocker hold(widget);
    const Field &field = page.fields[index];
    if (auto *edit = qobject_cast<QLineEdit *>(widget)) {
      // Setting equal text again would still move the cursor to the end, which would disturb a
      // user who is typing.
      if (edit->text() != from_1252(field.value)) edit->setText(from_1252(field.value));
    } else if (auto *box = qobject_cast<QCheckBox *>(widget)) {
      box->setChecked(field.checked);
    } else if (auto *radio = qobject_cast<QRadioButton *>(widget)) {
      radio->setChecked(field.checked);
    } else if (auto *list = qobject_cast<QComboBox *>(widget)) {
      list->setCurrentIndex(field.selected);
    } else if (auto *area = qobject_cast<QPlainTextEdit *>(widget)) {
      // The widget separates lines with LF alone, so the value "a\r\nb" has to become "a\nb"
      // before the two can be compared.
      QString text = from_1252(field.value).replace("\r\n", "\n");
      if (area->toPlainText() != text) area->setPlainText(text);
    }
  }
}

}  // namespace htmlcontrol::ui
