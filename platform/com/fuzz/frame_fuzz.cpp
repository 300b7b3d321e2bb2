// A peer's frame read as a Variant with objects, as a connection reads arguments and replies.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "remote/variant_codec.h"

namespace {

class ObjectIds final : public com::remote::ObjectCodec {
 public:
  void write_object(com::remote::FrameWriter &out, const com::Ptr<com::IDispatch> &) override { out.u8(0); }
  com::Ptr<com::IDispatch> read_object(com::remote::FrameReader &in) override {
    if (in.u8() != 0) in.u64();
    return nullptr;
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  ObjectIds objects;
  com::remote::FrameReader in(std::string_view(reinterpret_cast<const char *>(data), size));
  try {
    while (in.remaining() > 0) {
      com::Variant value = com::remote::read_variant(in, objects);
      com::remote::FrameWriter out;
      com::remote::write_variant(out, value, objects);
      out.finish();
    }
  } catch (const com::remote::WireError &) {
  }
  return 0;
}
