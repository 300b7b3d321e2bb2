// Tokens to blocks and fields. The builder keeps a flat state (open tables, lists, formatting
// counts) instead of a tree, so misnested or unclosed tags end where they can and deep nesting
// costs no stack: tables nest at most max_table_depth deep, deeper ones read as plain blocks.
#include "htmlcontrol/page_reader.h"

#include <algorithm>
#include <optional>
#include <unordered_map>

#include "com/basic.h"
#include "com/error.h"
#include "page_text.h"
#include "tokenizer.h"

namespace htmlcontrol {
namespace {

using detail::Encoding;
using detail::is_name;
using detail::Token;
using detail::TokenKind;

// Counts tables open at once; a ninth inside eight is only counted, and its content joins the cell
// around it.
constexpr size_t max_table_depth = 8;
constexpr int32_t max_list_depth = 16;

bool is_space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; }

// The first attribute of the name wins. A missing attribute is kept apart from an empty one, since
// inputs, options and check marks treat the two differently.
std::optional<std::string_view> raw_attribute(const Token &tag, std::string_view name) {
  for (const detail::Attribute &attribute : tag.attributes) {
    if (is_name(attribute.name, name)) return attribute.value;
  }
  return std::nullopt;
}

bool is_any(std::string_view tag, std::initializer_list<std::string_view> names) {
  return std::any_of(names.begin(), names.end(), [&](std::string_view name) { return is_name(tag, name); });
}

// The tags that end a line of text and begin another block.
bool is_block_boundary(std::string_view tag) {
  return is_any(tag, {"p", "div", "center", "blockquote", "form", "fieldset", "legend", "address", "pre", "dl", "dt",
                      "dd", "caption", "body", "section", "article", "header", "footer", "nav", "main", "aside",
                      "figure", "tr", "td", "th"});
}

int32_t heading_level(std::string_view tag) {
  if (tag.size() == 2 && (tag[0] == 'h' || tag[0] == 'H') && tag[1] >= '1' && tag[1] <= '6') return tag[1] - '0';
  return 0;
}

// An input's kind by its type; a type the controls do not know is a text field.
FieldKind input_kind(const std::string &type) {
  if (type == "password") return FieldKind::password;
  if (type == "hidden") return FieldKind::hidden;
  if (type == "checkbox") return FieldKind::check_box;
  if (type == "radio") return FieldKind::radio;
  if (type == "submit" || type == "button" || type == "reset" || type == "image") return FieldKind::button;
  return FieldKind::text;
}

// Whitespace runs as one space, none at either end.
std::string collapsed(std::string_view text) {
  std::string out;
  bool space = false;
  for (char c : text) {
    if (is_space(c)) {
      // A space is only owed here: it is dropped while out is empty and written once another
      // character follows, so none is left at the end.
      space = !out.empty();
      continue;
    }
    if (space) out.push_back(' ');
    space = false;
    out.push_back(c);
  }
  return out;
}

// A size attribute: its leading digits, 0 when there are none, at most limit.
int32_t number_of(std::optional<std::string_view> text, int32_t limit) {
  if (!text) return 0;
  int32_t number = 0;
  for (char c : *text) {
    if (c < '0' || c > '9') break;
    // Capped at each digit, so a long number cannot overflow: with limit 100, 250 goes 2, 25, 100
    // and stays there. 12px gives 12.
    number = std::min(limit, number * 10 + (c - '0'));
  }
  return number;
}

std::optional<std::string_view> charset_of(const Token &meta) {
  if (auto charset = raw_attribute(meta, "charset")) return charset;
  auto equiv = raw_attribute(meta, "http-equiv");
  auto content = raw_attribute(meta, "content");
  if (!equiv || !content || !is_name(*equiv, "content-type")) return std::nullopt;
  std::string lowered = com::LCase(*content);
  size_t at = lowered.find("charset=");
  if (at == std::string::npos) return std::nullopt;
  // The position comes from the lowered copy but cuts the original, which relies on both having
  // the same length. In text/html; charset=utf-8 the word is found at 11 and the value starts at
  // 19.
  std::string_view rest = content->substr(at + 8);
  size_t end = rest.find_first_of("; \t\"'");
  return rest.substr(0, end);
}

// A byte-order mark, else the first meta element that declares a character set.
Encoding encoding_of(std::string_view page, const std::vector<Token> &tokens) {
  if (page.substr(0, 3) == "\xEF\xBB\xBF") return Encoding::utf8;
  for (const Token &token : tokens) {
    if (token.kind != TokenKind::start_tag || !is_name(token.text, "meta")) continue;
    if (auto charset = charset_of(token)) {
      std::string name = collapsed(*charset);
      // The first declaration settles it, even one naming some other character set; later ones are
      // not looked at.
      return is_name(name, "utf-8") || is_name(name, "utf8") ? Encoding::utf8 : Encoding::windows_1252;
    }
  }
  return Encoding::windows_1252;
}

// Walks the tokens once and writes to page_ as it goes. Text and fields gather in current_, and
// flush moves that into container(), the innermost open table cell or else the page itself. An
// open list or button takes the text for itself until it is closed.
class Builder {
 public:
  // The encoding is settled from the whole token list before building, because a meta element may
  // come after text that already needs decoding.
  Builder(std::string_view page, const std::vector<Token> &tokens) : encoding_(encoding_of(page, tokens)) {
    if (encoding_ == Encoding::utf8 && page.substr(0, 3) == "\xEF\xBB\xBF") skip_mark_ = true;
  }

  Document build(const std::vector<Token> &tokens) {
    for (const Token &token : tokens) {
      switch (token.kind) {
        case TokenKind::text:
          text(token.text);
          break;
        case TokenKind::raw_text:
          text_area_value(token.text);
          break;
        case TokenKind::start_tag:
          start(token);
          break;
        case TokenKind::end_tag:
          end(token.text);
          break;
      }
    }
    // What the page left open is closed here: the last option gets its text, the button its
    // caption, the last block its place. page_ is then moved out, so a builder builds once.
    close_select();
    close_button();
    flush();
    single_checked_radios();
    return std::move(page_);
  }

 private:
  std::string decoded(std::string_view raw) const { return detail::decode(raw, encoding_); }
  std::string attribute(const Token &tag, std::string_view name) const {
    auto raw = raw_attribute(tag, name);
    return raw ? decoded(*raw) : std::string();
  }

  // ---- Text ----

  void text(std::string_view raw) {
    // The mark is three bytes at the front of the page's first text; taken off here, it does not
    // show as characters.
    if (skip_mark_) {
      raw.remove_prefix(std::min<size_t>(3, raw.size()));
      skip_mark_ = false;
    }
    if (!raw.empty()) add_text(decoded(raw));
  }

  void add_text(const std::string &bytes) {
    if (select_ >= 0) {
      if (option_open_) option_text_ += bytes;
      return;
    }
    if (button_ >= 0) {
      page_.fields[button_].value += bytes;
      return;
    }
    for (char c : bytes) {
      if (is_space(c)) {
        space_ = true;
        continue;
      }
      // Must come before space_ is read: a new run moves the owed space to the end of the run
      // before it and clears space_, so plain a, a space and bold b keep the space after a.
      TextRun &run = current_run();
      if (space_ && !run.text.empty()) run.text.push_back(' ');
      space_ = false;
      run.text.push_back(c);
    }
  }

  // The run that text goes on: the block's last, when it has the formatting now in force.
  TextRun &current_run() {
    TextRun format{"", bold_ > 0, italic_ > 0, heading_};
    std::vector<Item> &items = current_.items;
    if (items.empty() || items.back().field >= 0 || items.back().run.bold != format.bold ||
        items.back().run.italic != format.italic || items.back().run.heading != format.heading) {
      if (!items.empty() && items.back().field < 0 && space_) items.back().run.text.push_back(' ');
      space_ = false;
      items.push_back(Item{format, -1});
    }
    return items.back().run;
  }

  // ---- Blocks ----

  std::vector<Block> &container() {
    // Makes the row and cell that text straight after a table tag lacks. The reference points into
    // vectors that grow, so it must not be kept across an added table, row, cell or block.
    if (open_tables_.empty()) return page_.blocks;
    Table &table = page_.tables[open_tables_.back()];
    if (table.rows.empty()) table.rows.emplace_back();
    if (table.rows.back().cells.empty()) table.rows.back().cells.emplace_back();
    return table.rows.back().cells.back().blocks;
  }

  void flush() {
    // A block without items is dropped, so tags that follow one another leave no empty blocks.
    // While a heading is open the next block starts as a heading too.
    if (!current_.items.empty()) container().push_back(std::move(current_));
    current_ = Block{};
    if (heading_ > 0) {
      current_.kind = BlockKind::heading;
      current_.level = heading_;
    }
    space_ = false;
  }

  void add_block(BlockKind kind) {
    Block block;
    block.kind = kind;
    container().push_back(std::move(block));
  }

  void line_break() {
    // The first break ends the line and a further one adds an empty line: a, br, br, b gives a, a
    // blank line, b.
    if (!current_.items.empty()) return flush();
    add_block(BlockKind::blank_line);
  }

  void open_table() {
    flush();
    if (open_tables_.size() >= max_table_depth) {
      ++ignored_tables_;
      return;
    }
    auto index = static_cast<int32_t>(page_.tables.size());
    // The order matters: the table is added first, since growing page_.tables would invalidate
    // what container() returns, and it counts as open only at the end, or its block would land in
    // its own first cell.
    page_.tables.emplace_back();
    Block block;
    block.kind = BlockKind::table;
    block.table = index;
    container().push_back(std::move(block));
    open_tables_.push_back(index);
  }

  void close_table() {
    flush();
    // Ignored tables lie inside the open ones, so end tags are used up on them before an open
    // table is closed.
    if (ignored_tables_ > 0) --ignored_tables_;
    else if (!open_tables_.empty()) open_tables_.pop_back();
  }

  // False inside an ignored table too, so that its rows and cells do not break up the table around
  // it.
  bool in_table() const { return !open_tables_.empty() && ignored_tables_ == 0; }

  void table_row() {
    flush();
    if (in_table()) page_.tables[open_tables_.back()].rows.emplace_back();
  }

  void table_cell(const Token &tag) {
    flush();
    if (!in_table()) return;
    Table &table = page_.tables[open_tables_.back()];
    if (table.rows.empty()) table.rows.emplace_back();
    Cell cell;
    cell.column_span = std::max(1, number_of(raw_attribute(tag, "colspan"), 100));
    cell.header = is_name(tag.text, "th");
    table.rows.back().cells.push_back(std::move(cell));
  }

  void list_item() {
    flush();
    current_.kind = BlockKind::list_item;
    // An item outside any list counts as depth 1, and one 20 lists deep as 16.
    current_.level = std::clamp(static_cast<int32_t>(lists_.size()), 1, max_list_depth);
    // The number is used up even if the item stays empty and is dropped.
    if (!lists_.empty() && lists_.back().numbered) current_.number = ++lists_.back().count;
  }

  void heading(int32_t level) {
    flush();
    heading_ = level;
    // flush ran while heading_ still had its old value, so the new block is marked by hand.
    current_.kind = BlockKind::heading;
    current_.level = level;
  }

  // ---- Fields ----

  int32_t add_field(const Token &tag, FieldKind kind) {
    Field field;
    field.kind = kind;
    field.id = attribute(tag, "id");
    field.name = raw_attribute(tag, "name") ? attribute(tag, "name") : field.id;
    auto index = static_cast<int32_t>(page_.fields.size());
    page_.fields.push_back(std::move(field));
    // A hidden field gets an index and answers look-ups but has no place in a block.
    if (kind != FieldKind::hidden) current_.items.push_back(Item{{}, index});
    space_ = false;
    return index;
  }

  void input(const Token &tag) {
    std::string type = com::LCase(collapsed(attribute(tag, "type")));
    FieldKind kind = input_kind(type);
    int32_t index = add_field(tag, kind);
    Field &field = page_.fields[index];
    auto value = raw_attribute(tag, "value");
    field.value = value ? decoded(*value) : std::string();
    field.checked = raw_attribute(tag, "checked").has_value();
    field.columns = number_of(raw_attribute(tag, "size"), 200);
    if (kind == FieldKind::radio && !value) field.value = "on";
    if (kind == FieldKind::button && !value) {
      std::string alt = attribute(tag, "alt");
      // The caption when no value is given: Reset for a reset button, none for a plain one,
      // otherwise the alternative text or Submit.
      field.value = type == "reset" ? "Reset" : type == "button" ? "" : !alt.empty() ? alt : "Submit";
    }
  }

  void select(const Token &tag) {
    close_select();
    select_ = add_field(tag, FieldKind::select);
  }

  void option(const Token &tag) {
    close_option();
    Field &field = page_.fields[select_];
    auto value = raw_attribute(tag, "value");
    field.options.push_back(Option{value ? decoded(*value) : std::string(), {}});
    // Where several options are marked, the last wins.
    if (raw_attribute(tag, "selected")) field.selected = static_cast<int32_t>(field.options.size() - 1);
    option_open_ = true;
    option_has_value_ = value.has_value();
  }

  void close_option() {
    if (!option_open_) return;
    Option &option = page_.fields[select_].options.back();
    option.text = collapsed(option_text_);
    // Done at the close, when the whole text is known; an option Red without a value attribute
    // gets the value Red.
    if (!option_has_value_) option.value = option.text;
    option_text_.clear();
    option_open_ = false;
  }

  void close_select() {
    if (select_ < 0) return;
    close_option();
    Field &field = page_.fields[select_];
    // With no option marked the first is chosen; selected stays -1 only for a list without
    // options.
    if (field.selected < 0 && !field.options.empty()) field.selected = 0;
    select_ = -1;
  }

  void text_area(const Token &tag) {
    text_area_ = add_field(tag, FieldKind::text_area);
    page_.fields[text_area_].columns = number_of(raw_attribute(tag, "cols"), 200);
    page_.fields[text_area_].rows = number_of(raw_attribute(tag, "rows"), 100);
  }

  void text_area_value(std::string_view raw) {
    // Raw text that no text area waits for is dropped here.
    if (text_area_ < 0) return;
    // The line break right after the start tag belongs to the markup, as browsers read it.
    if (raw.substr(0, 2) == "\r\n") raw.remove_prefix(2);
    else if (!raw.empty() && (raw[0] == '\n' || raw[0] == '\r')) raw.remove_prefix(1);
    page_.fields[text_area_].value = decoded(raw);
    text_area_ = -1;
  }

  void button(const Token &tag) {
    close_button();
    button_ = add_field(tag, FieldKind::button);
  }

  void close_button() {
    if (button_ < 0) return;
    Field &field = page_.fields[button_];
    field.value = collapsed(field.value);
    button_ = -1;
  }

  // Of the radios of one name that the page checks, the last stays checked, as browsers keep it.
  void single_checked_radios() {
    std::unordered_map<std::string, size_t> checked;
    for (size_t index = 0; index < page_.fields.size(); ++index) {
      Field &field = page_.fields[index];
      if (field.kind != FieldKind::radio || !field.checked || field.name.empty()) continue;
      auto [earlier, first] = checked.try_emplace(com::UCase(field.name), index);
      if (!first) {
        // With radios 2, 5 and 7 of one group checked, 5 clears 2, then 7 clears 5.
        page_.fields[earlier->second].checked = false;
        earlier->second = index;
      }
    }
  }

  // ---- Tags ----

  void start(const Token &tag) {
    std::string_view name = tag.text;
    if (select_ >= 0) {
      if (is_name(name, "option")) return option(tag);
      if (is_name(name, "optgroup")) return close_option();
      if (!is_any(name, {"input", "textarea", "select", "button"})) return;  // other tags have no place in a list
      close_select();
    }
    if (int32_t level = heading_level(name)) return heading(level);
    if (is_name(name, "br")) return line_break();
    if (is_name(name, "hr")) {
      flush();
      return add_block(BlockKind::rule);
    }
    if (is_name(name, "table")) return open_table();
    if (is_name(name, "tr")) return table_row();
    if (is_name(name, "td") || is_name(name, "th")) return table_cell(tag);
    if (is_name(name, "ul") || is_name(name, "ol")) {
      flush();
      lists_.push_back(List{is_name(name, "ol"), 0});
      return;
    }
    if (is_name(name, "li")) return list_item();
    if (is_block_boundary(name)) return flush();
    // Counts and not flags, so that the inner end tag of a nested pair leaves the text bold.
    if (is_name(name, "b") || is_name(name, "strong")) ++bold_;
    else if (is_name(name, "i") || is_name(name, "em")) ++italic_;
    else if (is_name(name, "input")) input(tag);
    else if (is_name(name, "select")) select(tag);
    else if (is_name(name, "textarea")) text_area(tag);
    else if (is_name(name, "button")) button(tag);
    else if (is_name(name, "img")) image(tag);
    // Everything else (links, scripts, objects, frames, style sheets, meta refreshes, event
    // attributes) is not acted on: its text, if any, shows as text.
  }

  // An image is not loaded; its alternative text shows in its place.
  void image(const Token &tag) {
    std::string alt = attribute(tag, "alt");
    // Already decoded, so it skips text(), which would decode it again. In an open button it joins
    // the caption.
    add_text(alt);
  }

  void end(std::string_view name) {
    // Inside a list all other end tags are ignored, so a closing b there leaves bold_ as it was.
    if (select_ >= 0) {
      if (is_name(name, "option")) close_option();
      else if (is_name(name, "select")) close_select();
      return;
    }
    if (heading_level(name) > 0) {
      // Cleared before flush, which would otherwise start the next block as a heading. An end tag
      // of any level closes the open heading.
      heading_ = 0;
      return flush();
    }
    if (is_name(name, "table")) return close_table();
    if (is_name(name, "ul") || is_name(name, "ol")) {
      flush();
      if (!lists_.empty()) lists_.pop_back();
      return;
    }
    if (is_name(name, "li") || is_block_boundary(name)) return flush();
    // Held at zero: a stray end tag would otherwise cancel the next start tag.
    if (is_name(name, "b") || is_name(name, "strong")) bold_ = std::max(0, bold_ - 1);
    else if (is_name(name, "i") || is_name(name, "em")) italic_ = std::max(0, italic_ - 1);
    else if (is_name(name, "button")) close_button();
  }

  struct List {
    bool numbered;
    int32_t count;
  };

  Encoding encoding_;
  bool skip_mark_ = false;
  Document page_;
  Block current_;
  // White space seen since the last character written; it becomes at most one space.
  bool space_ = false;
  int32_t bold_ = 0, italic_ = 0, heading_ = 0;
  std::vector<int32_t> open_tables_;
  size_t ignored_tables_ = 0;
  std::vector<List> lists_;
  // Indices into page_.fields, -1 when none is open; they stay good as the vector grows, where
  // pointers would not.
  int32_t select_ = -1, button_ = -1, text_area_ = -1;
  bool option_open_ = false, option_has_value_ = false;
  std::string option_text_;
};

}  // namespace

void check_page_size(size_t size) {
  if (size > largest_page) throw com::Error(com::err::invalid_call, "QorvHTMLControl", "The page is larger than 4 MiB");
}

Document read_page(std::string_view page) {
  // Checked before tokenizing, so that an oversized page costs no work.
  check_page_size(page.size());
  std::vector<Token> tokens = detail::tokenize(page);
  return Builder(page, tokens).build(tokens);
}

}  // namespace htmlcontrol
