// Every Variant kind of the layer: Empty, Null, numbers, Boolean's raw value, Date, String with
// any bytes (NULs too), Error (Missing included), objects, and arrays with their bounds, nested in
// Variant elements. A String array moves as one table of lengths and one run of their bytes, and
// the elements of a Variant array are written and read in place, none copied on the way.
#include "remote/variant_codec.h"

#include <cstring>
#include <utility>
#include <vector>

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

// The lengths of all the strings, then all their bytes.
void write_strings(FrameWriter &out, const std::vector<std::string> &strings) {
  uint64_t total = 0;
  for (const std::string &text : strings) total += text.size();
  if (total > max_frame_bytes) throw WireError("texts too long for a frame");
  uint8_t *table = out.extend(strings.size() * 4 + static_cast<size_t>(total));
  uint8_t *bytes = table + strings.size() * 4;
  for (const std::string &text : strings) {
    auto size = static_cast<uint32_t>(text.size());
    std::memcpy(table, &size, sizeof(size));
    table += sizeof(size);
    std::memcpy(bytes, text.data(), text.size());
    bytes += text.size();
  }
}

// The strings of an array the reader has just made, filled in place: the array itself is no
// constant, only the view of its elements is.
void read_strings(FrameReader &in, Array &array) {
  auto &strings = const_cast<std::vector<std::string> &>(std::as_const(array).strings());
  const char *table = in.run(strings.size() * 4);
  uint64_t total = 0;
  for (size_t i = 0; i < strings.size(); ++i) {
    uint32_t size;
    std::memcpy(&size, table + i * 4, 4);
    total += size;
  }
  if (total > in.remaining()) throw WireError("texts longer than their frame");
  const char *bytes = in.run(static_cast<size_t>(total));
  for (size_t i = 0; i < strings.size(); ++i) {
    uint32_t size;
    std::memcpy(&size, table + i * 4, 4);
    strings[i].assign(bytes, size);
    bytes += size;
  }
}

// Each element of a Variant array in place, in storage order (the first index varies fastest),
// so that none is copied on the way. Reading a reference to an element changes nothing, so a
// constant array is walked the same way.
template <class Visit>
void for_each_variant(const Array &array, Visit &&visit) {
  Array &elements = const_cast<Array &>(array);
  const std::vector<Bounds> &bounds = array.bounds();
  std::vector<int32_t> index;
  for (const Bounds &dimension : bounds) index.push_back(dimension.lower);
  for (int64_t i = 0; i < array.size(); ++i) {
    visit(*elements.ref(index).ref_variable());
    for (size_t d = 0; d < index.size() && ++index[d] > bounds[d].upper; ++d) index[d] = bounds[d].lower;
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
    write_strings(out, array.strings());
  } else if (element == VarType::Variant) {
    for_each_variant(array, [&](const Variant &item) { write_variant(out, item, objects); });
  } else {
    for (int64_t i = 0; i < array.size(); ++i) write_scalar(out, element, array.at(i), objects);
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
  if (element == VarType::String) {
    read_strings(in, array);
  } else if (element == VarType::Variant) {
    for_each_variant(array, [&](Variant &item) { item = read_variant_at(in, objects, depth + 1); });
  } else {
    for (uint64_t i = 0; i < count; ++i) array.set_at(static_cast<int64_t>(i), read_scalar(in, element, objects, depth));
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
