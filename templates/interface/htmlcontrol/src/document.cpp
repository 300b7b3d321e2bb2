// Field look-up and values: what the prompt and property forms read and write.
#include "htmlcontrol/document.h"

#include <unordered_map>

#include "com/basic.h"

namespace htmlcontrol {
namespace {

bool same_text(std::string_view a, std::string_view b) { return com::StrComp(a, b, com::Compare::text) == 0; }

bool has_value(const Field &field) { return field.kind != FieldKind::button; }

// The option whose value is text, exactly and then in any case; -1 when none.
int32_t option_of(const Field &field, std::string_view text) {
  // Exact matches are tried over the whole list first, so options a and A can both be reached; a
  // single pass ignoring case would stop at the first for either.
  for (size_t index = 0; index < field.options.size(); ++index) {
    if (field.options[index].value == text) return static_cast<int32_t>(index);
  }
  for (size_t index = 0; index < field.options.size(); ++index) {
    if (same_text(field.options[index].value, text)) return static_cast<int32_t>(index);
  }
  return -1;
}

}  // namespace

bool Document::same_name(int32_t field, std::string_view name) const {
  // An empty name matches nothing, not even another empty one, so unnamed fields never form a
  // group.
  return !fields[field].name.empty() && same_text(fields[field].name, name);
}

int32_t Document::find(std::string_view name) const {
  if (name.empty()) return -1;
  for (size_t index = 0; index < fields.size(); ++index) {
    if (same_name(static_cast<int32_t>(index), name)) return static_cast<int32_t>(index);
  }
  return -1;
}

std::string Document::read_field(int32_t index) const {
  const Field &field = fields[index];
  switch (field.kind) {
    case FieldKind::check_box:
      return field.checked ? "TRUE" : "FALSE";
    case FieldKind::radio:
      // read passes the first field of the name, so no radio of the group comes before index and
      // the search can start there. A group with nothing checked reads as empty text.
      for (size_t other = index; other < fields.size(); ++other) {
        const Field &radio = fields[other];
        if (radio.kind == FieldKind::radio && radio.checked && same_name(static_cast<int32_t>(other), field.name))
          return radio.value;
      }
      return "";
    case FieldKind::select:
      return field.selected < 0 ? "" : field.options[field.selected].value;
    case FieldKind::button:
      return "";
    default:
      return field.value;
  }
}

std::string Document::read(std::string_view name) const {
  int32_t index = find(name);
  return index < 0 ? "" : read_field(index);
}

int32_t Document::radio_of(int32_t field, std::string_view text) const {
  // The whole group is searched exactly before letter case is ignored. Starting at field misses no
  // radio, as write passes the first field of the name.
  for (bool any_case : {false, true}) {
    for (size_t index = field; index < fields.size(); ++index) {
      const Field &radio = fields[index];
      if (radio.kind != FieldKind::radio || !same_name(static_cast<int32_t>(index), fields[field].name)) continue;
      if (any_case ? same_text(radio.value, text) : radio.value == text) return static_cast<int32_t>(index);
    }
  }
  return -1;
}

bool Document::write(std::string_view name, std::string_view text) {
  int32_t index = find(name);
  if (index < 0) return false;
  Field &field = fields[index];
  switch (field.kind) {
    case FieldKind::check_box:
      // Any text but true, in whatever letter case, unchecks the box: TRUE checks it, 1 or yes
      // clears it.
      field.checked = same_text(text, "True");
      return true;
    case FieldKind::radio: {
      int32_t radio = radio_of(index, text);
      // Going through set_checked clears the rest of the group. A text no radio carries leaves the
      // checked one as it was, yet the field counts as having answered.
      if (radio >= 0) set_checked(radio, true);
      return true;
    }
    case FieldKind::select: {
      int32_t option = option_of(field, text);
      if (option >= 0) field.selected = option;
      return true;
    }
    case FieldKind::button:
      return true;
    default:
      field.value = std::string(text);
      return true;
  }
}

std::vector<std::pair<std::string, std::string>> Document::answers(std::string_view prefix) const {
  // One pass, so that a page of many fields answers in time linear in its size: each name's
  // first field takes a column, and a checked radio of a radio group's name gives its value.
  std::vector<std::pair<std::string, std::string>> found;
  // Tells for each column whether its first field was a radio. A later checked radio fills only
  // such a column, and so never replaces the value of a text field that had the name first, which
  // is the one read returns.
  std::vector<bool> radio_column;
  std::unordered_map<std::string, size_t> column_of;
  for (size_t index = 0; index < fields.size(); ++index) {
    const Field &field = fields[index];
    if (!has_value(field) || field.name.size() < prefix.size()) continue;
    if (!same_text(std::string_view(field.name).substr(0, prefix.size()), prefix)) continue;
    // The key is upper-cased, so P_Size and p_size share a column, and the position offered is the
    // one the next emplace_back fills. For a name already met, first is false and column points at
    // the earlier entry.
    auto [column, first] = column_of.try_emplace(com::UCase(field.name), found.size());
    bool radio = field.kind == FieldKind::radio;
    if (first) {
      found.emplace_back(field.name.substr(prefix.size()), radio ? "" : read_field(static_cast<int32_t>(index)));
      radio_column.push_back(radio);
    }
    if (radio && field.checked && radio_column[column->second]) found[column->second].second = field.value;
  }
  return found;
}

void Document::type_text(int32_t index, std::string text) {
  if (index < 0 || index >= static_cast<int32_t>(fields.size())) return;
  FieldKind kind = fields[index].kind;
  if (kind == FieldKind::text || kind == FieldKind::password || kind == FieldKind::text_area)
    fields[index].value = std::move(text);
}

void Document::set_checked(int32_t index, bool checked) {
  if (index < 0 || index >= static_cast<int32_t>(fields.size())) return;
  Field &field = fields[index];
  if (field.kind == FieldKind::check_box) field.checked = checked;
  // Unchecking a radio is ignored here; it loses its mark when another of its group is checked.
  if (field.kind != FieldKind::radio || !checked) return;
  // Checking a radio unchecks the others of its group; an unnamed radio is a group of its own.
  for (size_t other = 0; other < fields.size(); ++other) {
    if (fields[other].kind == FieldKind::radio && !field.name.empty() && same_name(static_cast<int32_t>(other), field.name))
      fields[other].checked = false;
  }
  // Set after the loop, which also passes over this radio and has just cleared it if it is named.
  field.checked = true;
}

void Document::choose(int32_t index, int32_t option) {
  if (index < 0 || index >= static_cast<int32_t>(fields.size())) return;
  Field &field = fields[index];
  // The range check keeps selected a valid index, which read_field uses without checking its upper
  // end.
  if (field.kind == FieldKind::select && option >= 0 && option < static_cast<int32_t>(field.options.size()))
    field.selected = option;
}

}  // namespace htmlcontrol
