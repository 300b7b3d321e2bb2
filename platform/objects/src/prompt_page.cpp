/*
 * Builds the HTML text of a prompt form, one table row for each field. prompt_page writes the
 * frame and the labels, field_html the control that suits the field's kind, and base_address the
 * optional base URL. Names, prompts and choices pass through html_text before they enter the
 * markup, and prompt_field_name gives label and control the same name.
 */
#include "objects/prompt_page.h"

#include "qvfs/fs.h"

namespace objects {
namespace {

// These kinds become a selection list; of the rest, prompt_check_box becomes a check box and
// others a text box.
bool is_list(int32_t kind) { return kind == 1 || kind == 2 || kind == 4; }

// The base address of the page's relative references: the directory as a file URL ending in "/".
std::string base_address(std::string_view directory) {
  std::string native;
  // With an empty or refused directory the result is empty, and prompt_page then leaves out the
  // base element.
  if (directory.empty() || !qvfs::to_native(directory, native)) return {};
  static constexpr char digits[] = "0123456789ABCDEF";
  std::string url = "file://";
  for (char c : native) {
    // char may be signed; without the cast a byte such as 0xE9 could give a negative index into
    // digits. It becomes "%E9", and a space "%20".
    auto byte = static_cast<unsigned char>(c);
    bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                 std::string_view("/-._~").find(c) != std::string_view::npos;
    if (plain) {
      url += c;
    } else {
      url += '%';
      url += digits[byte >> 4];
      url += digits[byte & 0x0f];
    }
  }
  // Browsers resolve relative references after the last slash: without this one, "a.gif" under
  // /data/forms would be looked for in /data.
  if (url.back() != '/') url += '/';
  return url;
}

std::string field_html(const PromptField &field) {
  std::string name = html_text(prompt_field_name(field.name));
  std::string attributes = " name=\"" + name + "\" id=\"" + name + "\"";
  if (is_list(field.kind)) {
    std::string html = "<select" + attributes + ">";
    for (const std::string &choice : field.items) {
      std::string text = html_text(choice);
      html += "<option value=\"" + text + "\">" + text + "</option>";
    }
    return html + "</select>";
  }
  if (field.kind == prompt_check_box) {
    // The first item is the text before the box and the second the text after it; a missing one is
    // left blank.
    std::string low = field.items.size() > 0 ? html_text(field.items[0]) : std::string();
    std::string high = field.items.size() > 1 ? html_text(field.items[1]) : std::string();
    return low + " <input type=\"checkbox\"" + attributes + " value=\"True\"> " + high;
  }
  return "<input type=\"text\"" + attributes + " value=\"\" size=\"40\">";
}

}  // namespace

std::string prompt_field_name(std::string_view variable) { return "AOHTML_" + std::string(variable); }

// Escapes both kinds of quote, so the result fits inside attribute values too. One pass over the
// input means that the ampersands it adds are not escaped again: "a<b" gives "a&lt;b".
std::string html_text(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&#39;"; break;
      default: out += c;
    }
  }
  return out;
}

std::string prompt_page(std::string_view base_directory, const std::vector<PromptField> &fields) {
  std::string page =
      "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01//EN\">\r\n"
      "<html>\r\n<head>\r\n"
      "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1252\">\r\n";
  if (std::string base = base_address(base_directory); !base.empty()) {
    page += "<base href=\"" + html_text(base) + "\">\r\n";
  }
  page += "</head>\r\n<body>\r\n<form name=\"AOHTMLForm\">\r\n<table>\r\n";
  for (const PromptField &field : fields) {
    // A field without a prompt text is labelled with its variable name.
    std::string label = html_text(field.prompt.empty() ? field.name : field.prompt);
    std::string name = html_text(prompt_field_name(field.name));
    page += "<tr><td><label for=\"" + name + "\">" + label + "</label></td><td>" + field_html(field) + "</td></tr>\r\n";
  }
  page += "</table>\r\n</form>\r\n</body>\r\n</html>\r\n";
  return page;
}

}  // namespace objects
