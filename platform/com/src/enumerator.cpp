// The enumerator of a list of Variants, and For Each over any object with a NewEnum member.
#include "com/enumerator.h"

#include <memory>

#include "com/array.h"
#include "com/late_binding.h"
#include "com/object.h"

namespace com {

QV_COM_TABLE(IEnumVariant,
             QV_COM_METHOD(IEnumVariant, Next, 1),
             QV_COM_METHOD(IEnumVariant, Skip, 2),
             QV_COM_METHOD(IEnumVariant, Reset, 3),
             QV_COM_METHOD(IEnumVariant, Clone, 4))

namespace {

// Clones share one constant list and differ only in position, so advancing one leaves the others
// alone. The position never exceeds the list size, which keeps the subtractions below from
// wrapping.
class ListEnumerator final : public Object<ListEnumerator, IEnumVariant> {
 public:
  ListEnumerator(std::shared_ptr<const std::vector<Variant>> items, size_t position)
      : items_(std::move(items)), position_(position) {}

  HResult Next(int32_t count, Variant &items, int32_t &fetched) override {
    if (count < 0) raise(err::invalid_call);
    size_t take = std::min(static_cast<size_t>(count), items_->size() - position_);
    items = Array::of(VarType::Variant, std::span(items_->data() + position_, take));
    position_ += take;
    fetched = static_cast<int32_t>(take);
    // S_FALSE means fewer items than asked for, not none: with 3 items, Next(2) fetches 2 with
    // S_OK, and another Next(2) fetches 1 with S_FALSE.
    return take == static_cast<size_t>(count) ? S_OK : S_FALSE;
  }
  HResult Skip(int32_t count) override {
    if (count < 0) raise(err::invalid_call);
    size_t skip = std::min(static_cast<size_t>(count), items_->size() - position_);
    position_ += skip;
    return skip == static_cast<size_t>(count) ? S_OK : S_FALSE;
  }
  HResult Reset() override {
    position_ = 0;
    return S_OK;
  }
  Ptr<IEnumVariant> Clone() override { return make<ListEnumerator>(items_, position_); }

 private:
  std::shared_ptr<const std::vector<Variant>> items_;
  size_t position_;
};

}  // namespace

Ptr<IEnumVariant> enumerate(std::vector<Variant> items) {
  return make<ListEnumerator>(std::make_shared<const std::vector<Variant>>(std::move(items)), 0);
}

// Asks the collection for its enumerator by DISPID_NEWENUM, so any object with that member works;
// a result without IEnumVariant raises. An exception from body ends the loop and reaches the
// caller.
void for_each(const Variant &collection, const std::function<void(const Variant &item)> &body) {
  Variant enumerator_object = invoke(collection, DISPID_NEWENUM, invoke_get | invoke_method, {});
  Ptr<IEnumVariant> enumerator = query<IEnumVariant>(object_of(enumerator_object));
  if (!enumerator) raise(err::no_member);
  constexpr int32_t batch = 16;
  for (;;) {
    Variant items;
    int32_t fetched = 0;
    HResult more = enumerator->Next(batch, items, fetched);
    // The items are handled before the status is tested, because the last batch may be partly
    // filled: 40 items arrive as 16, 16 and 8. With exactly 32, a third call fetches none and ends
    // the loop.
    for (int32_t i = 0; i < fetched; ++i) body(items.array().at(i));
    if (more != S_OK) break;
  }
}

}  // namespace com
