// Page bytes to a document. The reader runs nothing and opens nothing: script and style
// content is dropped, event attributes and addresses are not kept, embedded objects and frames
// are not read; what remains is the page's text and its form fields.
#pragma once

#include <cstddef>
#include <string_view>

#include "htmlcontrol/document.h"

namespace htmlcontrol {

// The largest page the controls read.
inline constexpr size_t largest_page = 4 * 1024 * 1024;

// Any bytes read, however malformed, in time linear in their size. Text is Windows-1252 unless
// the page begins with a UTF-8 byte-order mark or a meta element declares charset utf-8.
// Raises 5 for a page larger than largest_page.
Document read_page(std::string_view page);

// Raises 5 when a page of size bytes is larger than the controls read.
void check_page_size(size_t size);

}  // namespace htmlcontrol
