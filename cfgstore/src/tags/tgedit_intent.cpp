// The rename record: three lines, written whole through a temporary file and a rename.
#include "tags/tgedit_intent.h"

#include <array>
#include <cstdio>
#include <fstream>
#include <iterator>

#include "qvfs/fs.h"
#include "table/table_text.h"

namespace {

// The order must match the values of TgeditPhase: a phase is the index of its word when writing,
// and the index found becomes the phase when reading.
constexpr std::array<const char*, 3> kPhases = {"update", "xrefs", "tags"};
constexpr size_t kNameSize = 32;  // a tag name's characters, as the object table holds them

// Accepts 1 to 32 bytes without control characters, spaces or DEL. That also excludes line breaks,
// which would upset the three lines of the record.
bool is_name(const std::string& name) {
    if (name.empty() || name.size() > kNameSize) return false;
    for (unsigned char c : name)
        if (c < 0x21 || c == 0x7f) return false;
    return true;
}

}  // namespace

// Each line ends with a line feed, the last one too, so that the parser can tell a whole record
// from one cut short. Names A and B in phase 1 give the lines A, B and xrefs.
std::string tgedit_intent_text(const TgeditIntent& intent) {
    return intent.old_name + "\n" + intent.new_name + "\n" + kPhases[static_cast<size_t>(intent.phase)] + "\n";
}

// Changes intent only when the whole record is sound; after false it is as it was.
bool tgedit_intent_parse(std::string_view text, TgeditIntent& intent) {
    std::string lines[3];
    size_t at = 0;
    for (std::string& line : lines) {
        const size_t end = text.find('\n', at);
        if (end == std::string_view::npos) return false;  // a record cut short
        line = text.substr(at, end - at);
        at = end + 1;
    }
    // Nothing may follow the third line feed, and a rename to the same name is not a valid record.
    if (at != text.size() || !is_name(lines[0]) || !is_name(lines[1]) || lines[0] == lines[1]) return false;
    size_t phase = 0;
    while (phase < kPhases.size() && lines[2] != kPhases[phase]) ++phase;
    if (phase == kPhases.size()) return false;
    intent = {lines[0], lines[1], static_cast<TgeditPhase>(phase)};
    return true;
}

// An empty result means that no path could be made; the functions below test for it before they
// touch a file.
std::string tgedit_intent_path(const char* app_dir) {
    char path[CDB_PATH_SIZE];
    std::string native;
    if (app_dir == nullptr || cdb_build_path(path, app_dir, "qvcmlock", "ren") != 0 || !qvfs::to_native(path, native))
        return "";
    return native;
}

bool tgedit_intent_write(const char* app_dir, const TgeditIntent& intent) {
    const std::string path = tgedit_intent_path(app_dir);
    return !path.empty() && qvfs::replace_file(path, tgedit_intent_text(intent));
}

// False covers a missing file, a read error and a malformed record alike; the caller cannot tell
// them apart.
bool tgedit_intent_read(const char* app_dir, TgeditIntent& intent) {
    const std::string path = tgedit_intent_path(app_dir);
    if (path.empty()) return false;
    // Binary mode keeps the bytes as written. A carriage return before a line feed would make the
    // record invalid.
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return !in.bad() && tgedit_intent_parse(text, intent);
}

void tgedit_intent_remove(const char* app_dir) {
    const std::string path = tgedit_intent_path(app_dir);
    // The result is ignored, so a record that does not exist is no error.
    if (!path.empty()) std::remove(path.c_str());
}
