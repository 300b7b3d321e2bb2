// QorvNodeProperties and its QorvNodeProperty items: the named texts of a node class.
#include <vector>

#include "context_menus_classes.h"
#include "items.h"

namespace objects {
namespace {

// The name is fixed at construction and has no setter, so an item cannot be renamed into a clash
// with another one in its collection. The value may change at any time.
class QorvNodeProperty final : public com::Object<QorvNodeProperty, qv::INodeProperty> {
 public:
  QorvNodeProperty(std::string name, std::string value) : name_(std::move(name)), value_(std::move(value)) {}
  std::string get_Name() override { return name_; }
  std::string get_Value() override { return value_; }
  void put_Value(const std::string &value) override { value_ = value; }

 private:
  std::string name_, value_;
};

// Given to item_at and position_of, so that these shared helpers can read the name of an item.
std::string name_of(const com::Ptr<qv::INodeProperty> &property) { return property->get_Name(); }

// Keeps its items in the order they were added, with no two names equal when letter case is
// ignored; Add is the one way in and upholds this.
class QorvNodeProperties final : public com::Object<QorvNodeProperties, qv::INodeProperties> {
 public:
  com::Ptr<qv::INodeProperty> get_Item(const com::Variant &index) override {
    return item_at(properties_, index, "QorvNodeProperties:Item", name_of);
  }
  com::Ptr<qv::INodeProperty> Add(const std::string &name, const std::string &value) override {
    for (const com::Ptr<qv::INodeProperty> &property : properties_) {
      if (same_text(property->get_Name(), name)) throw com::Error(com::err::duplicate_key, "QorvNodeProperties:Add");
    }
    // The caller receives the same object the collection stores, so a later put_Value on it
    // changes the collection's item.
    com::Ptr<qv::INodeProperty> property(new QorvNodeProperty(name, value));
    properties_.push_back(property);
    return property;
  }
  void Remove(const com::Variant &index) override {
    // The position found is used as an offset from the first element, counted from 0, although
    // callers number items from 1. Items behind the removed one move down by one.
    properties_.erase(properties_.begin() + static_cast<std::ptrdiff_t>(
                                                position_of(properties_, index, "QorvNodeProperties:Remove", name_of)));
  }
  int32_t get_Count() override { return static_cast<int32_t>(properties_.size()); }
  com::Ptr<com::IEnumVariant> get_NewEnum() override { return enumerate_items(properties_); }

 private:
  std::vector<com::Ptr<qv::INodeProperty>> properties_;
};

}  // namespace

com::Ptr<qv::INodeProperties> new_node_properties() {
  return com::Ptr<qv::INodeProperties>(new QorvNodeProperties());
}

}  // namespace objects
