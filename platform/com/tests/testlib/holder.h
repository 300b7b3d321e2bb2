/*
 * Keeps values by key in a com::Collection and, apart from them, one single value with a note of
 * how it was last stored. Both ways of writing an item meet in store, which keeps its own list of
 * keys in step with the collection.
 */
#pragma once

#include <string>
#include <vector>

#include "com/collection.h"
#include "test_interfaces.h"

namespace comtest {

class Holder final : public com::Object<Holder, IHolder> {
 public:
  Holder();
  Variant get_Item(const Variant &key) override;
  void put_Item(const Variant &key, const Variant &value) override;
  void putref_Item(const Variant &key, Ptr<com::IDispatch> object) override;
  int32_t get_Count() override;
  Ptr<com::IEnumVariant> get_NewEnum() override;
  Variant get_Value() override;
  void put_Value(const Variant &value) override;
  void putref_Value(Ptr<com::IDispatch> object) override;
  std::string get_LastKind() override;
  std::string Describe(const Variant &value) override;
  void Bump(int32_t &number, std::string &text) override;
  int32_t Sum(int32_t a, int32_t b, int32_t c) override;
  void Fail(int32_t number, const std::string &source, const std::string &description) override;
  void Relay(const Variant &other, int32_t number, const std::string &source, const std::string &description) override;

 private:
  void store(const Variant &key, const Variant &value);

  Ptr<com::Collection> items_;
  // The key at index i belongs to the item at position i + 1 of items_.
  std::vector<std::string> keys_;
  Variant value_;
  // Empty until Value is first stored, then "let" or "set".
  std::string last_kind_;
};

}  // namespace comtest
