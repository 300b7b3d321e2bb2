// Every Variant kind of the layer, field by field: Empty, Null, numbers, Boolean's raw value,
// Date, String with any bytes (NULs too), Error (Missing included), objects, and arrays with
// their bounds, nested in Variant elements.
#include "remote/variant_codec.h"

#include "com/array.h"
#include "com/error.h"

namespace com::remote {
namespace {

constexpr size_t max_dimensions = 60;

// The depth of the value this thread is reading: the state of an object that travels by value is
// read as a value of its own inside the outer one, and goes on counting from there, so that
// states nested in states are bounded as arrays in arrays are.
thread_local int reading_depth = -1;

class DepthMark {
 public:
  explicit DepthMark(int depth) : outer_(reading_depth) { reading_depth = depth; }
  ~DepthMark() { reading_depth = outer_; }
  DepthMark(const DepthMark &) = delete;
  DepthMark &operator=(const DepthMark &) = delete;

 private:
  int outer_;
};

// The fewest bytes one element of a type takes on the wire, to refuse a count the frame cannot
// hold before anything is allocated.
uint64_t min_element_bytes(VarType element) {
  switch (element) {
    case VarType::Byte:
    case VarType::Object: return 1;
    case VarType::Integer:
    case VarType::Boolean:
    case VarType::Variant: return 2;
    case VarType::Long:
    case VarType::Single:
    case VarType::String: return 4;
    case VarType::Double:
    case VarType::Date: return 8;
    default: throw WireError("no such array element type");
  }
}

void write_scalar(FrameWriter &out, VarType type, const Variant &value, ObjectCodec &objects) {
  switch (type) {
    case VarType::Empty:
    case VarType::Null: break;
    case VarType::Integer: out.i16(static_cast<int16_t>(value.number())); break;
    case VarType::Long: out.i32(static_cast<int32_t>(value.number())); break;
    case VarType::Byte: out.u8(static_cast<uint8_t>(value.number())); break;
    case VarType::Single: out.f32(static_cast<float>(value.number())); break;
    case VarType::Double:
    case VarType::Date: out.f64(value.number()); break;
    case VarType::Boolean: out.i16(value.raw_boolean()); break;
    case VarType::Error: out.i32(value.error_code()); break;
    case VarType::String: out.text(value.str()); break;
    case VarType::Object: objects.write_object(out, value.object()); break;
    default: throw WireError("a value of no wire type");
  }
}

Variant read_variant_at(FrameReader &in, ObjectCodec &objects, int depth);

Variant read_scalar(FrameReader &in, VarType type, ObjectCodec &objects, int depth) {
  switch (type) {
    case VarType::Empty: return Variant();
    case VarType::Null: return Variant::null();
    case VarType::Integer: return Variant(in.i16());
    case VarType::Long: return Variant(in.i32());
    case VarType::Byte: return Variant(in.u8());
    case VarType::Single: return Variant(in.f32());
    case VarType::Double: return Variant(in.f64());
    case VarType::Date: return Variant::date(in.f64());
    case VarType::Boolean: return Variant::boolean(in.i16());
    case VarType::Error: return Variant::error(in.i32());
    case VarType::String: return Variant(in.text());
    case VarType::Object: return Variant(objects.read_object(in));
    case VarType::Variant: return read_variant_at(in, objects, depth + 1);
    default: throw WireError("no such value type");
  }
}

void write_array(FrameWriter &out, const Array &array, ObjectCodec &objects) {
  out.u8(static_cast<uint8_t>(array.dimensions()));
  for (const Bounds &bounds : array.bounds()) {
    out.i32(bounds.lower);
    out.i32(bounds.upper);
  }
  VarType element = array.element_type();
  if (element == VarType::String) {
    for (const std::string &text : array.strings()) out.text(text);
    return;
  }
  for (int64_t i = 0; i < array.size(); ++i) {
    Variant item = array.at(i);
    if (element == VarType::Variant) {
      write_variant(out, item, objects);
    } else {
      write_scalar(out, element, item, objects);
    }
  }
}

Variant read_array(FrameReader &in, VarType element, ObjectCodec &objects, int depth) {
  uint64_t min_bytes = min_element_bytes(element);
  size_t dimensions = in.u8();
  if (dimensions == 0 || dimensions > max_dimensions) throw WireError("array dimensions out of range");
  std::vector<Bounds> bounds(dimensions);
  uint64_t count = 1;
  for (Bounds &dimension : bounds) {
    dimension.lower = in.i32();
    dimension.upper = in.i32();
    int64_t extent = int64_t{dimension.upper} - dimension.lower + 1;
    if (extent < 0) throw WireError("array bounds out of order");
    count *= static_cast<uint64_t>(extent);
    in.expect(count, min_bytes);
  }
  Array array = [&] {
    try {
      return Array(element, std::move(bounds));
    } catch (const Error &) {
      throw WireError("array the layer cannot hold");
    }
  }();
  for (uint64_t i = 0; i < count; ++i) {
    Variant item = read_scalar(in, element, objects, depth);
    array.set_at(static_cast<int64_t>(i), item);
  }
  return Variant(std::move(array));
}

Variant read_variant_at(FrameReader &in, ObjectCodec &objects, int depth) {
  if (depth > max_variant_depth) throw WireError("values nested too deep");
  const DepthMark mark(depth);
  uint16_t code = in.u16();
  VarType type = static_cast<VarType>(code & ~vartype_array);
  if ((code & vartype_array) != 0) return read_array(in, type, objects, depth);
  if (type == VarType::Variant) throw WireError("a Variant type outside an array");
  return read_scalar(in, type, objects, depth);
}

}  // namespace

void write_variant(FrameWriter &out, const Variant &value, ObjectCodec &objects) {
  out.u16(value.vartype());
  if (value.is_array()) {
    write_array(out, value.array(), objects);
  } else {
    write_scalar(out, value.type(), value, objects);
  }
}

Variant read_variant(FrameReader &in, ObjectCodec &objects) {
  return read_variant_at(in, objects, reading_depth + 1);
}

}  // namespace com::remote
