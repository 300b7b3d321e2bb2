/*
 * Checks that one object can carry two interfaces whose members have the same name and parameters
 * but different results, which a single C++ class cannot override together. The object implements
 * the first interface itself and hands out a nested facet for the second. Both have to share one
 * identity and one lifetime.
 */
#include <gtest/gtest.h>

#include "com/facet.h"
#include "com/late_binding.h"
#include "com/object.h"

using com::Variant;

namespace {

class IFirst : public com::IDispatch {
 public:
  QV_COM_INTERFACE("{5C0B3E8A-2F61-4E0D-9A57-1B6C9D3E4F70}")
  virtual std::string get_Item(int32_t index) = 0;
};

class ISecond : public com::IDispatch {
 public:
  QV_COM_INTERFACE("{5C0B3E8A-2F61-4E0D-9A57-1B6C9D3E4F71}")
  virtual int32_t get_Item(int32_t index) = 0;
};

QV_COM_TABLE(IFirst, QV_COM_GET(IFirst, Item, com::DISPID_VALUE))
QV_COM_TABLE(ISecond, QV_COM_GET(ISecond, Item, com::DISPID_VALUE))

// Two interfaces whose Item members differ in their result only.
class Both final : public com::Object<Both, IFirst> {
 public:
  explicit Both(bool &destroyed) : destroyed_(destroyed) {}
  ~Both() override { destroyed_ = true; }
  std::string get_Item(int32_t index) override { return "item " + std::to_string(index); }
  // Offers the facet for the second interface only; null means that the object has no further
  // interface to give.
  com::IUnknown *find_interface(const com::Guid &wanted) { return wanted == ISecond::iid ? &second_ : nullptr; }

 private:
  // Built on the outer object's unknown(), which ties the facet's identity to the whole object.
  struct Second final : com::Facet<ISecond> {
    using Facet::Facet;
    int32_t get_Item(int32_t index) override { return index * 2; }
  } second_{*unknown()};
  bool &destroyed_;
};

TEST(Facet, InterfacesWithClashingMembersStandSideBySide) {
  bool destroyed = false;
  {
    Variant both = com::make<Both>(destroyed);
    EXPECT_EQ("item 3", com::CStr(com::call_default(both, 3)));
    com::Ptr<ISecond> second = com::query<ISecond>(both.object());
    ASSERT_TRUE(second);
    EXPECT_EQ(6, second->get_Item(3));
    // The pointer to the second interface decides which default member runs: 4 gives 8 here, not
    // "item 4".
    EXPECT_EQ(8, com::CLng(com::call_default(Variant(com::Ptr<com::IDispatch>(second.get())), 4)));
    EXPECT_TRUE(com::same_object(second, both.object()));
    EXPECT_TRUE(com::query<IFirst>(second));
    // Only the facet pointer is left now, and it has to keep the whole object alive until the
    // block ends.
    both = Variant();
    EXPECT_FALSE(destroyed);
  }
  EXPECT_TRUE(destroyed);
}

}  // namespace
