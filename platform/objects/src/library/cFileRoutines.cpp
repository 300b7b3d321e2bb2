// QorvLibrary.cFileRoutines: file names through the path layer.
#include "interfaces/string_processing.h"
#include "library_classes.h"
#include "qvfs/fs.h"

namespace objects {
namespace {

size_t name_start(std::string_view path) {
  size_t separator = path.find_last_of("/\\");
  return separator == std::string_view::npos ? 0 : separator + 1;
}

class cFileRoutines final : public com::Object<cFileRoutines, qv::IFileRoutines> {
 public:
  bool FileExists(const std::string &path) override {
    std::string native;
    if (path.empty() || !qvfs::to_native(path, native)) return false;
    return qvfs::file_info(qvfs::resolve_case(native)).kind == qvfs::Kind::file;
  }
  std::string BaseName(const std::string &path) override {
    std::string name = path.substr(name_start(path));
    size_t dot = name.rfind('.');
    return dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
  }
  std::string DirectoryName(const std::string &path) override {
    size_t start = name_start(path);
    return start == 0 ? std::string() : path.substr(0, start - 1);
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
