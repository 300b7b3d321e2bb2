// A page as the HTML controls show it: blocks of text runs and form fields, in page order. Texts
// are Windows-1252 bytes and are data: markup inside them is never read again.
//
// Fields are found by name (the name attribute, else the id), without regard to letter case,
// the first in page order answering. Their values read and write as the prompt and property
// forms expect: a check box "TRUE" or "FALSE", a radio group the value of its checked radio, a
// list the value of its chosen option.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace htmlcontrol {

enum class FieldKind { text, password, hidden, check_box, radio, select, text_area, button };

struct Option {
  std::string value;
  std::string text;
};

struct Field {
  FieldKind kind = FieldKind::text;
  std::string name;  // the name attribute, else the id: what look-ups answer to
  std::string id;
  // A text-like field's text, a check box's or radio's value attribute, a button's caption.
  std::string value;
  bool checked = false;
  std::vector<Option> options;
  int32_t selected = -1;  // the chosen option, -1 when the list has none
  int32_t columns = 0;    // the width asked for in characters (size, cols), 0 when not given
  int32_t rows = 0;       // a text area's height in lines, 0 when not given
};

struct TextRun {
  std::string text;
  bool bold = false;
  bool italic = false;
  int32_t heading = 0;  // 1 to 6 inside a heading, else 0
};

// What a block holds, left to right: a run of text or a field (by its index in the page).
struct Item {
  TextRun run;
  int32_t field = -1;
};

enum class BlockKind { paragraph, heading, list_item, blank_line, rule, table };

struct Block {
  BlockKind kind = BlockKind::paragraph;
  std::vector<Item> items;
  int32_t level = 0;   // a heading's size (1 to 6), a list item's depth (from 1)
  int32_t number = 0;  // a numbered list item's number, 0 for a bullet
  int32_t table = -1;  // a table block's index in the page's tables
};

struct Cell {
  std::vector<Block> blocks;
  int32_t column_span = 1;
  bool header = false;
};

struct Row {
  std::vector<Cell> cells;
};

struct Table {
  std::vector<Row> rows;
};

class Document {
 public:
  std::vector<Block> blocks;
  std::vector<Table> tables;
  std::vector<Field> fields;

  // The index of the first field of that name, -1 when the page has none.
  int32_t find(std::string_view name) const;
  // The field's value as the forms read it; "" for a name the page lacks and for buttons.
  std::string read(std::string_view name) const;
  // Sets the field's value as the forms write it; a name the page lacks, or a value that no
  // option or radio carries, changes nothing. True when the field answered.
  bool write(std::string_view name, std::string_view text);
  // Name and value of each valued field whose name begins with prefix (letter case ignored),
  // the name without the prefix, in page order, a name (a radio group) once.
  std::vector<std::pair<std::string, std::string>> answers(std::string_view prefix) const;

  // The user's changes, as a view reports them: the text typed, the box checked or not, the
  // radio checked, the option chosen.
  void type_text(int32_t field, std::string text);
  void set_checked(int32_t field, bool checked);
  void choose(int32_t field, int32_t option);

 private:
  std::string read_field(int32_t field) const;
  // The radio of the group of field whose value is text (exactly, then in any case), or -1.
  int32_t radio_of(int32_t field, std::string_view text) const;
  bool same_name(int32_t field, std::string_view name) const;
};

}  // namespace htmlcontrol
