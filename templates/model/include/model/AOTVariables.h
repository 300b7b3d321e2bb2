// TemplateLib.AOTVariables: template variables in order, keyed by ID in any case (see
// I_AOTVariables), with the shared interface IAOTVariables, whose Item raises where the default
// one answers Nothing.
#pragma once

#include <string>

#include "com/collection.h"
#include "com/facet.h"
#include "com/object.h"
#include "interfaces/templatelib.h"

namespace templatelib {

// Keeps template variables in one com::Collection and serves them through two interfaces. The
// class itself implements I_AOTVariables, while IAOTVariables is answered by the member shared_,
// which find_interface hands out. Count and Remove of both interfaces end at the same items_, so a
// change made through one shows through the other.
class AOTVariables final : public com::Object<AOTVariables, qv::I_AOTVariables> {
 public:
  ~AOTVariables() override;

  com::Ptr<qv::I_AOTVariable> Add(const std::string &name, const com::Variant &id, const com::Variant &value,
                                  const com::Ptr<qv::ITemplateReplication> &data_source,
                                  const com::Ptr<qv::ITemplatePresentation> &presentation,
                                  const std::string &description) override;
  com::Ptr<qv::I_AOTVariable> get_Item(const com::Variant &index) override;
  int32_t get_Count() override { return items_->get_Count(); }
  // The index goes to the collection unchanged, so a position or key it cannot resolve fails with
  // the collection's own error.
  void Remove(const com::Variant &index) override { items_->Remove(index); }
  com::Ptr<com::IEnumVariant> get_NewEnum() override { return items_->get_NewEnum(); }
  com::Ptr<qv::I_AOTVariable> TVarByName(const std::string &name) override;
  com::Ptr<qv::I_AOTVariable> AddVariable(const com::Ptr<qv::I_AOTVariable> &variable) override;

  // The variable at a 1-based position or under a key; 5 or 9 when there is none.
  com::Ptr<qv::I_AOTVariable> at(const com::Variant &index);

  // Answers the one interface that the class does not inherit; for other ids it gives null.
  com::IUnknown *find_interface(const com::Guid &wanted) {
    return wanted == qv::IAOTVariables::iid ? &shared_ : nullptr;
  }

 private:
  // A facet tied to the list's own identity through unknown(). It holds no variables, only a
  // reference to the list, which stays valid because the facet is itself a member of that list.
  struct Shared final : com::Facet<qv::IAOTVariables> {
    explicit Shared(AOTVariables &list) : Facet(*list.unknown()), list_(list) {}
    com::Ptr<qv::IAOTVariable> Add(const std::string &name, const com::Variant &id, const com::Variant &value,
                                   const com::Ptr<qv::ITemplateReplication> &data_source,
                                   const com::Ptr<qv::ITemplatePresentation> &presentation,
                                   const std::string &description) override;
    com::Ptr<qv::IAOTVariable> get_Item(const com::Variant &index) override;
    int32_t get_Count() override { return list_.get_Count(); }
    void Remove(const com::Variant &index) override { list_.Remove(index); }
    void Unused() override;
    com::Ptr<qv::IAOTVariable> TVarByName(const std::string &name) override;
    AOTVariables &list_;
  };

  com::Ptr<com::Collection> items_ = com::make<com::Collection>();
  Shared shared_{*this};
};

}  // namespace templatelib
