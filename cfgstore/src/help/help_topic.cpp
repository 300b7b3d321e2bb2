// Reading one topic of a help text file.
#include "help/help_topic.h"

#include <cstdio>
#include <memory>

#include "qvfs/fs.h"

namespace {

constexpr size_t kTitleLineMax = 126;

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

// The title line at the current place: at most kTitleLineMax characters, without its line
// end. The text follows what was read, as a line that is too long goes on in the text.
std::string read_title_line(std::FILE* file) {
    std::string line;
    for (int c; line.size() < kTitleLineMax && (c = std::fgetc(file)) != EOF;) {
        if (c == '\n') break;
        if (c == '\r') {
            const int next = std::fgetc(file);
            if (next == '\n') break;
            if (next != EOF) std::ungetc(next, file);
        }
        line.push_back(static_cast<char>(c));
    }
    return line;
}

// The text as a file opened in text mode gives it: CR LF becomes LF.
std::string without_cr(const std::string& bytes) {
    std::string text;
    text.reserve(bytes.size());
    for (size_t i = 0; i < bytes.size(); ++i)
        if (!(bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n')) text.push_back(bytes[i]);
    return text;
}

}  // namespace

std::optional<std::string> help_read_topic(const std::string& path, int32_t offset, int32_t length,
                                           std::string* title, size_t title_size) {
    const qvfs::FileInfo info = qvfs::file_info(path);
    if (info.kind != qvfs::Kind::file || offset < 0 || length < 0 ||
        static_cast<uint64_t>(offset) > info.size ||
        static_cast<uint64_t>(length) > info.size - static_cast<uint64_t>(offset))
        return std::nullopt;
    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "rb"));
    if (file == nullptr || std::fseek(file.get(), offset, SEEK_SET) != 0) return std::nullopt;

    const std::string line = read_title_line(file.get());
    const size_t first = line.find(',');
    if (first == std::string::npos) return std::nullopt;
    const size_t second = line.find(',', first + 1);
    *title = second == std::string::npos ? std::string() : line.substr(second + 1);
    if (title_size == 0) title->clear();
    else if (title->size() > title_size - 1) title->resize(title_size - 1);

    std::string bytes(static_cast<size_t>(length), '\0');
    bytes.resize(std::fread(bytes.data(), 1, bytes.size(), file.get()));
    return without_cr(bytes);
}
