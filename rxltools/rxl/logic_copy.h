// Replacing the running copy of a compiled logic program with the program itself.
#pragma once

#include <string>

namespace rxl {

// Copies the plain file source over destination (native paths) through a temporary file of the
// destination's directory renamed over it, with the source's mode and last-write time: a copy
// that is running is replaced, never written into, and a failed copy leaves the old one whole.
// False when the source is not a plain file, the destination is something else than a plain
// file or missing, or the copy fails; the temporary file is then removed.
bool replace_with_copy(const std::string& source, const std::string& destination);

}  // namespace rxl
