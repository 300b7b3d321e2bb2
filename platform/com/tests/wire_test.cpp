#include <gtest/gtest.h>

#include "com/array.h"
#include "com/basic.h"
#include "remote/socket.h"
#include "remote/variant_codec.h"

using com::Variant;
using com::VarType;
using namespace com::remote;

namespace {

// Objects travel as a bare marker here; the connection's own codec is tested across processes.
class NoObjects final : public ObjectCodec {
 public:
  void write_object(FrameWriter &out, const com::Ptr<com::IDispatch> &) override { out.u8(0); }
  com::Ptr<com::IDispatch> read_object(FrameReader &in) override {
    if (in.u8() != 0) throw WireError("object");
    return nullptr;
  }
};

// Objects travel by value: each carries its state, which is a value of its own.
class StatesByValue final : public ObjectCodec {
 public:
  void write_object(FrameWriter &, const com::Ptr<com::IDispatch> &) override {}
  com::Ptr<com::IDispatch> read_object(FrameReader &in) override {
    in.u8();
    read_variant(in, *this);
    return nullptr;
  }
};

std::string payload_of(FrameWriter &out) {
  const std::vector<uint8_t> &frame = out.finish();
  return std::string(frame.begin() + 4, frame.end());
}

Variant round_trip(const Variant &value) {
  NoObjects objects;
  FrameWriter out;
  write_variant(out, value, objects);
  std::string payload = payload_of(out);
  FrameReader in(payload);
  Variant back = read_variant(in, objects);
  in.end();
  return back;
}

TEST(WireValues, EveryKindKeepsItsTypeAndValue) {
  std::string with_nul("a\0b", 3);
  struct Case {
    Variant value;
    uint16_t vartype;
    std::string text;  // CStr of the value, where it has one
  } cases[] = {
      {Variant(), 0, ""},
      {Variant(int16_t{-7}), 2, "-7"},
      {Variant(int32_t{-2147467259}), 3, "-2147467259"},
      {Variant(1.5f), 4, "1.5"},
      {Variant(0.1), 5, "0.1"},
      {Variant::date(45000.5), 7, ""},
      {Variant(with_nul), 8, with_nul},
      {Variant::boolean(1), 11, ""},
      {Variant(uint8_t{200}), 17, "200"},
  };
  for (const Case &c : cases) {
    Variant back = round_trip(c.value);
    EXPECT_EQ(c.vartype, back.vartype());
    if (!c.text.empty()) {
      EXPECT_EQ(c.text, com::CStr(back));
    }
  }
  EXPECT_TRUE(round_trip(Variant::null()).is_null());
  EXPECT_TRUE(round_trip(Variant::missing()).is_missing());
  EXPECT_EQ(1, round_trip(Variant::boolean(1)).raw_boolean());
  EXPECT_DOUBLE_EQ(45000.5, round_trip(Variant::date(45000.5)).number());
  EXPECT_TRUE(round_trip(Variant::nothing()).is_nothing());
}

TEST(WireValues, ArraysKeepBoundsElementTypesAndNesting) {
  com::Array inner = com::Array::of(VarType::Long, {1, 2, 3});
  com::Array outer(VarType::Variant, {{-1, 0}, {5, 6}});
  outer.set({-1, 5}, Variant(inner));
  outer.set({0, 6}, Variant::missing());
  outer.set({0, 5}, "x");
  Variant back = round_trip(Variant(outer));
  const com::Array &array = back.array();
  ASSERT_EQ(2, array.dimensions());
  EXPECT_EQ(-1, array.lbound(1));
  EXPECT_EQ(6, array.ubound(2));
  Variant nested = array.get({-1, 5});
  EXPECT_EQ(com::vartype_array | static_cast<uint16_t>(VarType::Long), nested.vartype());
  EXPECT_EQ(3, com::CLng(nested.array().get({2})));
  EXPECT_TRUE(array.get({0, 6}).is_missing());
  EXPECT_TRUE(array.get({-1, 6}).is_empty());

  Variant strings = round_trip(Variant(com::Array::of_strings({"", std::string("\0", 1)})));
  EXPECT_EQ(com::vartype_array | static_cast<uint16_t>(VarType::String), strings.vartype());
  EXPECT_EQ(std::string("\0", 1), strings.array().strings()[1]);
}

// A frame of a peer that lies about its sizes is refused before anything is allocated.
TEST(WireValues, MalformedPeerInputIsRefused) {
  NoObjects objects;
  auto frame = [](auto fill) {
    FrameWriter out;
    fill(out);
    return payload_of(out);
  };
  std::vector<std::string> bad = {
      frame([](FrameWriter &out) { out.u16(8); out.u32(1000); out.u8('x'); }),       // text past the end
      frame([](FrameWriter &out) { out.u16(99); }),                                  // no such type
      frame([](FrameWriter &out) { out.u16(12); }),                                  // a bare Variant type
      frame([](FrameWriter &out) { out.u16(0x2008); out.u8(1); out.i32(0); out.i32(2000000000); }),
      frame([](FrameWriter &out) { out.u16(0x2003); out.u8(0); }),                   // no dimension
      frame([](FrameWriter &out) { out.u16(0x2003); out.u8(1); out.i32(5); out.i32(3); }),
      frame([](FrameWriter &out) { out.u16(0x2009); out.u8(1); out.i32(0); out.i32(0); out.u8(7); }),
      frame([](FrameWriter &out) {
        for (int i = 0; i < 40; ++i) {
          out.u16(0x200C);
          out.u8(1);
          out.i32(0);
          out.i32(0);
        }
      }),
  };
  for (const std::string &payload : bad) {
    FrameReader in(payload);
    EXPECT_THROW(read_variant(in, objects), WireError);
  }
}

TEST(WireValues, StatesNestedInStatesAreBoundedLikeArraysInArrays) {
  StatesByValue objects;
  auto nested = [](int levels) {
    FrameWriter out;
    for (int i = 0; i < levels; ++i) {
      out.u16(static_cast<uint16_t>(VarType::Object));
      out.u8(3);
    }
    out.u16(static_cast<uint16_t>(VarType::Empty));
    return payload_of(out);
  };
  std::string shallow = nested(com::remote::max_variant_depth);
  FrameReader fits(shallow);
  EXPECT_NO_THROW(read_variant(fits, objects));
  // Deep enough to overflow the stack if each state counted from zero.
  std::string deep = nested(500000);
  FrameReader refused(deep);
  EXPECT_THROW(read_variant(refused, objects), WireError);
  // The next value on the thread counts from zero again.
  FrameReader again(shallow);
  EXPECT_NO_THROW(read_variant(again, objects));
}

TEST(WireFrames, ALengthAboveTheLimitIsRefused) {
  auto [a, b] = socket_pair();
  uint8_t header[4] = {0xff, 0xff, 0xff, 0x7f};
  ASSERT_TRUE(write_all(a.get(), std::vector<uint8_t>(header, header + 4), nullptr));
  FrameBuffer buffer;
  ASSERT_TRUE(buffer.fill(b.get()));
  EXPECT_THROW(buffer.next(), WireError);
}

TEST(WireValues, ArraysOfEveryElementTypeComeBackElementForElement) {
  struct Case {
    VarType element;
    std::vector<Variant> values;
  } cases[] = {
      {VarType::Long, {int32_t{-2147483647 - 1}, int32_t{7}}},
      {VarType::Integer, {int16_t{-32768}, int16_t{5}}},
      {VarType::Byte, {uint8_t{0}, uint8_t{255}}},
      {VarType::Single, {1.5f, -0.25f}},
      {VarType::Double, {0.1, -1e300}},
      {VarType::Date, {Variant::date(45000.5), Variant::date(-1.25)}},
      {VarType::Boolean, {true, false}},
      {VarType::String, {"", std::string("a\0b", 3)}},
      {VarType::Variant, {int32_t{3}, "x"}},
  };
  for (const Case &c : cases) {
    // Two dimensions with the second value in the far corner, and an array without elements.
    com::Array array(c.element, {{-1, 1}, {3, 4}});
    array.set({-1, 3}, c.values[0]);
    array.set({1, 4}, c.values[1]);
    Variant back = round_trip(Variant(array));
    ASSERT_EQ(Variant(array).vartype(), back.vartype());
    for (int64_t i = 0; i < array.size(); ++i) {
      EXPECT_EQ(array.at(i).vartype(), back.array().at(i).vartype());
      EXPECT_EQ(com::CStr(array.at(i)), com::CStr(back.array().at(i))) << static_cast<int>(c.element) << " " << i;
    }
    Variant empty = round_trip(Variant(com::Array(c.element, {{0, -1}})));
    EXPECT_EQ(0, empty.array().size());
    EXPECT_EQ(-1, empty.array().ubound());
  }
}

// A cut anywhere in a value ends inside it; a table of string lengths that claims more bytes than
// follow, and a run of numbers shorter than its count, are refused before anything is made.
TEST(WireValues, TruncatedAndInconsistentArraysAreRefused) {
  NoObjects objects;
  com::Array mixed(VarType::Variant, {{0, 3}});
  mixed.set({0}, Variant(com::Array::of_strings({"one", "", "three"})));
  mixed.set({1}, Variant(com::Array::of(VarType::Double, {1.0, 2.0})));
  mixed.set({2}, "text");
  mixed.set({3}, Variant(com::Array::of(VarType::Boolean, {true})));
  FrameWriter out;
  write_variant(out, Variant(mixed), objects);
  const std::string whole = payload_of(out);
  for (size_t cut = 0; cut < whole.size(); ++cut) {
    FrameReader in(std::string_view(whole).substr(0, cut));
    EXPECT_THROW(read_variant(in, objects), WireError) << cut;
  }

  auto frame = [](auto fill) {
    FrameWriter writer;
    fill(writer);
    return payload_of(writer);
  };
  std::vector<std::string> bad = {
      // Two strings whose lengths add up past the three bytes that follow.
      frame([](FrameWriter &w) { w.u16(0x2008); w.u8(1); w.i32(0); w.i32(1); w.u32(3); w.u32(0xFFFFFFFF); w.run("abc", 3); }),
      frame([](FrameWriter &w) { w.u16(0x2008); w.u8(1); w.i32(0); w.i32(1); w.u32(2); w.u32(2); w.run("abc", 3); }),
      // A thousand Longs in four bytes; a million Doubles in two dimensions of a thousand.
      frame([](FrameWriter &w) { w.u16(0x2003); w.u8(1); w.i32(1); w.i32(1000); w.i32(7); }),
      frame([](FrameWriter &w) { w.u16(0x2005); w.u8(2); w.i32(1); w.i32(1000); w.i32(1); w.i32(1000); w.f64(1); }),
  };
  for (const std::string &payload : bad) {
    FrameReader in(payload);
    EXPECT_THROW(read_variant(in, objects), WireError);
  }
  // A Boolean element is True or False whatever number the peer sent.
  std::string raw = frame([](FrameWriter &w) { w.u16(0x200B); w.u8(1); w.i32(0); w.i32(0); w.i16(5); });
  FrameReader in(raw);
  EXPECT_EQ(com::vb_true, read_variant(in, objects).array().get({0}).raw_boolean());
}

TEST(WireFrames, AFrameThatClaimsFourGibibytesIsRefused) {
  auto [a, b] = socket_pair();
  std::vector<uint8_t> claim = {0xff, 0xff, 0xff, 0xff};
  claim.resize(4096, 'x');
  ASSERT_TRUE(write_all(a.get(), claim, nullptr));
  FrameBuffer buffer;
  ASSERT_TRUE(buffer.fill(b.get()));
  EXPECT_THROW(buffer.next(), WireError);
}

// Frames come whole however the bytes arrive, and a frame handed out stays as it was while the
// buffer goes on reading the next ones into its place.
TEST(WireFrames, FramesSplitAnyhowComeWholeAndStayWhileLaterOnesArrive) {
  auto [a, b] = socket_pair();
  std::vector<std::string> sent = {"", "x", std::string(200000, 'y'), "last"};
  std::vector<uint8_t> stream;
  for (const std::string &payload : sent) {
    FrameWriter out;
    out.run(payload.data(), payload.size());
    const std::vector<uint8_t> &frame = out.finish();
    stream.insert(stream.end(), frame.begin(), frame.end());
  }
  FrameBuffer buffer;
  std::vector<Frame> received;
  for (size_t at = 0; at < stream.size();) {
    size_t piece = std::min<size_t>(at < 1000 ? 3 : 50000, stream.size() - at);
    ASSERT_TRUE(write_all(a.get(), std::vector<uint8_t>(stream.begin() + at, stream.begin() + at + piece), nullptr));
    at += piece;
    ASSERT_TRUE(buffer.fill(b.get()));
    while (std::optional<Frame> frame = buffer.next()) received.push_back(*frame);
  }
  ASSERT_EQ(sent.size(), received.size());
  for (size_t i = 0; i < sent.size(); ++i) EXPECT_EQ(sent[i], received[i].bytes()) << i;
  EXPECT_TRUE(buffer.empty());
}

}  // namespace
