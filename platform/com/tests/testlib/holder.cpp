// The keyed holder.
#include "holder.h"

#include "com/late_binding.h"

namespace comtest {

// The get, let and set of one property share a number, so the kind of access picks the function.
// required(0) leaves Describe's argument optional: when omitted it arrives as Missing, which
// Describe answers in words.
QV_COM_TABLE(IHolder,
             QV_COM_GET(IHolder, Item, com::DISPID_VALUE),
             QV_COM_LET(IHolder, Item, com::DISPID_VALUE),
             QV_COM_SET(IHolder, Item, com::DISPID_VALUE),
             QV_COM_GET(IHolder, Count, 0x68030001),
             QV_COM_GET(IHolder, NewEnum, com::DISPID_NEWENUM),
             QV_COM_GET(IHolder, Value, 0x68030002),
             QV_COM_LET(IHolder, Value, 0x68030002),
             QV_COM_SET(IHolder, Value, 0x68030002),
             QV_COM_GET(IHolder, LastKind, 0x68030003),
             QV_COM_METHOD(IHolder, Describe, 0x60030004, com::required(0)),
             QV_COM_METHOD(IHolder, Bump, 0x60030005),
             QV_COM_METHOD(IHolder, Sum, 0x60030006),
             QV_COM_METHOD(IHolder, Fail, 0x60030007),
             QV_COM_METHOD(IHolder, Relay, 0x60030008))

Holder::Holder() : items_(com::make<com::Collection>()) {}

Variant Holder::get_Item(const Variant &key) { return items_->get_Item(key); }

void Holder::put_Item(const Variant &key, const Variant &value) { store(key, value); }

void Holder::putref_Item(const Variant &key, Ptr<com::IDispatch> object) { store(key, Variant(object)); }

// Keys are compared as text without regard to case, so "A" replaces what "a" holds, and keys_
// keeps the first spelling.
void Holder::store(const Variant &key, const Variant &value) {
  // A key already there takes the new value in its place.
  std::string text = com::CStr(key);
  for (size_t i = 0; i < keys_.size(); ++i) {
    if (com::StrComp(keys_[i], text, com::Compare::text) != 0) continue;
    // The old item must go before the key can be added again. With keys a, b, c and a new value
    // for b, i is 1; after the removal c stands at position 2, and adding before position i + 1 =
    // 2 restores the order. For c there is no later item, so it is simply appended.
    items_->Remove(key);
    if (i + 1 < keys_.size()) {
      items_->Add(value, key, Variant(static_cast<int32_t>(i + 1)));
    } else {
      items_->Add(value, key);
    }
    return;
  }
  // The collection comes first: if Add raises, keys_ has not grown and the two stay in step.
  items_->Add(value, key);
  keys_.push_back(text);
}

int32_t Holder::get_Count() { return items_->get_Count(); }

Ptr<com::IEnumVariant> Holder::get_NewEnum() { return items_->get_NewEnum(); }

Variant Holder::get_Value() { return value_; }

void Holder::put_Value(const Variant &value) {
  value_ = value;
  last_kind_ = "let";
}

void Holder::putref_Value(Ptr<com::IDispatch> object) {
  value_ = Variant(object);
  last_kind_ = "set";
}

std::string Holder::get_LastKind() { return last_kind_; }

// Arrays and objects give only their type and a colon, as they are not turned into text. A Long 5
// gives "3:5", an array of strings "8200:".
std::string Holder::Describe(const Variant &value) {
  if (com::IsMissing(value)) return "Missing";
  return std::to_string(value.vartype()) + ":" + (value.is_array() || value.is_object() ? "" : com::CStr(value));
}

void Holder::Bump(int32_t &number, std::string &text) {
  number += 1;
  text += "!";
}

int32_t Holder::Sum(int32_t a, int32_t b, int32_t c) { return a + b + c; }

void Holder::Fail(int32_t number, const std::string &source, const std::string &description) {
  throw com::Error(number, source, description);
}

// Fail is looked up by name at run time, so other may be any object with such a member.
void Holder::Relay(const Variant &other, int32_t number, const std::string &source, const std::string &description) {
  com::call(other, "Fail", number, source, description);
}

}  // namespace comtest
