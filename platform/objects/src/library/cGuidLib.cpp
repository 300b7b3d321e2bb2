// QorvLibrary.cGuidLib: new GUIDs from the system's random source.
#include <sys/random.h>

#include <cerrno>

#include "interfaces/string_processing.h"
#include "library_classes.h"

namespace objects {
namespace {

class cGuidLib final : public com::Object<cGuidLib, qv::IGuidLib> {
 public:
  std::string NewGuid() override {
    com::Guid guid;
    size_t done = 0;
    // getrandom may deliver fewer bytes than asked for, so each round continues at done until all
    // are filled.
    while (done < guid.bytes.size()) {
      ssize_t got = getrandom(guid.bytes.data() + done, guid.bytes.size() - done, 0);
      // Interrupted by a signal before any byte arrived, so the same request is made again.
      if (got < 0 && errno == EINTR) continue;
      if (got < 0) throw com::Error(com::err::invalid_call, "cGuidLib:NewGuid", "The random source failed");
      done += static_cast<size_t>(got);
    }
    // A random (version 4) identifier of the standard variant.
    guid.bytes[6] = static_cast<uint8_t>((guid.bytes[6] & 0x0F) | 0x40);
    // Keeps the low six bits and sets the top two to binary 10: 0xFF becomes 0xBF and 0x00 becomes
    // 0x80.
    guid.bytes[8] = static_cast<uint8_t>((guid.bytes[8] & 0x3F) | 0x80);
    return guid.text();
  }
  // A text counts as a GUID exactly when Guid::parse can read it.
  bool IsGuid(const std::string &text) override { return com::Guid::parse(text).has_value(); }
};

}  // namespace

const com::ClassInfo guid_lib_class{
    {.clsid = com::Guid::of("{548F1610-A22E-44E9-BAF2-D5BE774FCD1E}"),
     .description = "cGuidLib Class",
     .progid = "QorvLibrary.cGuidLib",
     .typelib = library_typelib},
    &com::create_object<cGuidLib>};

}  // namespace objects
