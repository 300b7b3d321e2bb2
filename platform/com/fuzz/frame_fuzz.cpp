// A peer's frame read as a Variant with objects, as a connection reads arguments and replies.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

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
      const std::vector<uint8_t> &frame = out.finish();
      // What was read is written again the way a peer of the layer writes it, and reads back to
      // the same bytes: the writer and the reader agree on every value the reader accepts.
      std::string_view payload(reinterpret_cast<const char *>(frame.data()) + 4, frame.size() - 4);
      com::remote::FrameReader again(payload);
      com::Variant copy = com::remote::read_variant(again, objects);
      again.end();
      com::remote::FrameWriter out_again;
      com::remote::write_variant(out_again, copy, objects);
      if (out_again.finish() != frame) __builtin_trap();
    }
  } catch (const com::remote::WireError &) {
  }
  return 0;
}
