// A post as a line of the posts file: "<task id>\t<task>\t<tag>\t<value>", the value with
// backslash, tab, CR and LF escaped.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "kernel/runtime.h"

namespace kernel::detail {

std::string post_line(const Post& post);
std::optional<Post> parse_post(std::string_view line);

}  // namespace kernel::detail
