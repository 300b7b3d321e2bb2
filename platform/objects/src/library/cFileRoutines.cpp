// QorvLibrary.cFileRoutines: file names and files through the path layer, and the file dialog of
// the forms layer.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "forms/common_dialog.h"
#include "forms/form.h"
#include "interfaces/string_processing.h"
#include "library_classes.h"
#include "qvfs/fs.h"

namespace objects {
namespace {

// Where the last component begins, with either slash as separator: 8 for "C:\data\a.txt", 0
// without a separator, and the length of the path when it ends in one.
size_t name_start(std::string_view path) {
  size_t separator = path.find_last_of("/\\");
  return separator == std::string_view::npos ? 0 : separator + 1;
}

// The native path of a file, each component found in any letter case; 75 for a path the layer
// refuses.
std::string native_of(const std::string &path, const char *source) {
  std::string native;
  if (path.empty() || !qvfs::to_native(path, native)) throw com::Error(75, source, path);
  // The file need not exist, as targets of writes and renames come through here too; callers test
  // its kind themselves.
  return qvfs::resolve_case(native);
}

// A file that must be there: 53 when it is not, 75 when it is a directory.
std::string existing_file(const std::string &path, const char *source) {
  std::string native = native_of(path, source);
  qvfs::Kind kind = qvfs::file_info(native).kind;
  if (kind == qvfs::Kind::missing) throw com::Error(53, source, "File not found: " + path);
  if (kind != qvfs::Kind::file) throw com::Error(75, source, "Not a file: " + path);
  return native;
}

// Reads errno, so it has to be called before anything else can change it. ENOENT gives 76, EACCES
// and EPERM give 70, and any other failure gives 75.
[[noreturn]] void raise_io(const char *source, const std::string &path) {
  int32_t number = errno == ENOENT ? 76 : errno == EACCES || errno == EPERM ? 70 : 75;
  throw com::Error(number, source, std::string(com::error_text(number)) + ": " + path);
}

// Through a temporary file and a rename, so a failed write keeps the old file.
void write_whole(const std::string &path, const std::string &bytes, const char *source) {
  std::string native = native_of(path, source);
  // A directory is refused here with a clear message, before the replacement is tried.
  if (qvfs::file_info(native).kind == qvfs::Kind::directory) throw com::Error(75, source, "Not a file: " + path);
  if (!qvfs::replace_file(native, bytes)) raise_io(source, path);
}

std::string read_all(const std::string &native, const std::string &path, const char *source) {
  // The close-on-exec flag keeps the descriptor from leaking into programs this process starts.
  int fd = ::open(native.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) raise_io(source, path);
  std::string bytes;
  char buffer[65536];
  while (true) {
    ssize_t got = ::read(fd, buffer, sizeof buffer);
    // A signal arrived before any data was read; nothing is lost, so the read is repeated.
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      // close may change errno, and raise_io picks the error number from it, so the value is kept
      // across the call.
      int failure = errno;
      ::close(fd);
      errno = failure;
      raise_io(source, path);
    }
    // Zero bytes mean the end of the file. A read shorter than the buffer does not, so the loop
    // goes on until then.
    if (got == 0) break;
    bytes.append(buffer, static_cast<size_t>(got));
  }
  ::close(fd);
  return bytes;
}

// "MDB files (*.mdb;*.MDB)|*.mdb;*.MDB|All files (*.*)|*.*": the extension in either case, as
// Windows matches it.
std::string filter_of(const std::string &extension) {
  if (extension.empty()) return "All files (*.*)|*.*";
  std::string lower = extension, upper = extension;
  // Changes ASCII letters alone, so the result does not depend on the locale.
  for (char &c : lower) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  for (char &c : upper) c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
  // The extension comes without its dot, which is added here. One without letters, such as "123",
  // is the same in both cases and is listed once.
  std::string patterns = "*." + lower + (lower == upper ? "" : ";*." + upper);
  return upper + " files (" + patterns + ")|" + patterns + "|All files (*.*)|*.*";
}

// The name methods work on the text of the path and touch no file. Those that read, copy, rename
// or delete check the file through existing_file first, and each passes its own name along as the
// source of its errors.
class cFileRoutines final : public com::Object<cFileRoutines, qv::IFileRoutines> {
 public:
  bool FileExists(const std::string &path) override {
    std::string native;
    // An empty or refused path answers false here, where native_of would throw; a directory
    // answers false as well.
    if (path.empty() || !qvfs::to_native(path, native)) return false;
    return qvfs::file_info(qvfs::resolve_case(native)).kind == qvfs::Kind::file;
  }
  std::string BaseName(const std::string &path) override {
    std::string name = path.substr(name_start(path));
    size_t dot = name.rfind('.');
    // Cuts at the last dot, so "a.tar.gz" gives "a.tar". A name whose only dot comes first, such
    // as ".profile", is kept whole.
    return dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
  }
  std::string DirectoryName(const std::string &path) override {
    size_t start = name_start(path);
    // The separator itself is dropped: "/data/a.txt" gives "/data". A file directly under "/"
    // gives an empty text, as does a path without a directory.
    return start == 0 ? std::string() : path.substr(0, start - 1);
  }
  std::string NormalisePath(const std::string &path) override {
    // Takes off one separator, so "a//" gives "a/" and a lone "/" becomes empty.
    if (!path.empty() && (path.back() == '\\' || path.back() == '/')) return path.substr(0, path.size() - 1);
    return path;
  }
  std::string Extension(const std::string &path) override {
    std::string name = path.substr(name_start(path));
    size_t dot = name.rfind('.');
    // The text after the last dot: empty for "name.", and "profile" for ".profile", although
    // BaseName keeps that name whole.
    return dot == std::string::npos ? std::string() : name.substr(dot + 1);
  }

  std::string ChooseFile(const std::string &default_name, const std::string &default_extension,
                         const std::string &title, int32_t, int32_t flags) override {
    // The dialog of the forms layer asks the prompt service, which parents it to the active
    // window of this process; the owner window of another process cannot own it.
    forms::Form host("frmFileRoutines");
    // Built on host, which is declared first and so is destroyed after the dialog.
    forms::CommonDialog dialog(host, "dlgFile");
    dialog.FileName = default_name;
    dialog.DefaultExt = default_extension;
    dialog.Filter = filter_of(default_extension);
    dialog.DialogTitle = title;
    dialog.Flags = flags;
    // Makes a cancelled dialog arrive as error 32755, which the handler below turns into an empty
    // file name; other errors pass on to the caller.
    dialog.CancelError = true;
    try {
      dialog.ShowOpen();
    } catch (const com::Error &error) {
      if (error.number() == 32755) return {};
      throw;
    }
    return dialog.FileName;
  }

  std::string ReadTextFile(const std::string &path) override {
    static constexpr char source[] = "cFileRoutines:ReadTextFile";
    // The bytes are returned as they stand, with no change of line ends or character set.
    return read_all(existing_file(path, source), path, source);
  }

  void CopyFile(const std::string &source_path, const std::string &target) override {
    static constexpr char source[] = "cFileRoutines:CopyFile";
    // The source is read completely before the target is written, so a failed read leaves the
    // target untouched. The whole file is held in memory meanwhile.
    write_whole(target, read_all(existing_file(source_path, source), source_path, source), source);
  }

  void WriteTextFile(const std::string &path, const std::string &text, bool replace) override {
    static constexpr char source[] = "cFileRoutines:WriteTextFile";
    // Without replace, anything already at the path, a directory included, is left alone and the
    // call returns without an error.
    if (!replace && qvfs::file_info(native_of(path, source)).kind != qvfs::Kind::missing) return;
    write_whole(path, text, source);
  }

  void RenameFile(const std::string &source_path, const std::string &target) override {
    static constexpr char source[] = "cFileRoutines:RenameFile";
    std::string from = existing_file(source_path, source);
    std::string to = native_of(target, source);
    // The target is looked up in any letter case, so an entry whose name differs in case alone
    // counts as existing and gives 58.
    if (qvfs::file_info(to).kind != qvfs::Kind::missing) throw com::Error(58, source, "File already exists: " + target);
    // Never over a file that appears meanwhile.
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return;
    // The target appeared between the test above and the rename; the caller sees the same error
    // either way.
    if (errno == EEXIST) throw com::Error(58, source, "File already exists: " + target);
    raise_io(source, target);
  }

  void DeleteFile(const std::string &path) override {
    static constexpr char source[] = "cFileRoutines:DeleteFile";
    std::string native = existing_file(path, source);
    // existing_file has already answered 53 for a missing file and 75 for a directory, so a
    // failure here comes from the removal itself.
    if (::unlink(native.c_str()) != 0) raise_io(source, path);
  }
};

}  // namespace

const com::ClassInfo file_routines_class{
    {.clsid = com::Guid::of("{7807F4CB-6C67-41F5-8922-1CA516429B55}"),
     .description = "cFileRoutines Class",
     .progid = "QorvLibrary.cFileRoutines",
     .typelib = library_typelib},
    &com::create_object<cFileRoutines>};

}  // namespace objects
