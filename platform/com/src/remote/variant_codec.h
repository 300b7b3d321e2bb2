// Variants on the wire: the type code Basic's VarType answers, then the value. Arrays carry their
// element type, their bounds and their elements; objects are written and read by the connection
// that carries them, which knows which objects each side was given.
#pragma once

#include "com/variant.h"
#include "remote/wire.h"

namespace com::remote {

// Arrays of Variants may hold arrays, and the states of objects that travel by value further
// values, down to this depth; a deeper one from a peer is refused.
inline constexpr int max_variant_depth = 16;

class ObjectCodec {
 public:
  virtual ~ObjectCodec() = default;
  virtual void write_object(FrameWriter &out, const Ptr<IDispatch> &object) = 0;
  virtual Ptr<IDispatch> read_object(FrameReader &in) = 0;
};

// Writes the value (looked through a reference).
void write_variant(FrameWriter &out, const Variant &value, ObjectCodec &objects);
// WireError for a type code, bounds, size or depth the frame cannot hold. A value read while
// another is being read on this thread (an object's state) counts from that one's depth.
Variant read_variant(FrameReader &in, ObjectCodec &objects);

}  // namespace com::remote
