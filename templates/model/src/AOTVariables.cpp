/*
 * Keeps an ordered collection of template variables in items_, counted from 1 and also reachable
 * by an ID key. Add builds a variable from loose values, while AddVariable stores an object that
 * exists already. Searches by name walk the positions; searches by index go straight to items_.
 * The nested Shared class offers the same list through IAOTVariable: it forwards to list_ and
 * queries the result for that interface, so both views show the same variables.
 */
#include "model/AOTVariables.h"

#include "model/AOTVariable.h"

namespace templatelib {
namespace {

constexpr int32_t not_implemented = 445;

// The one-character text that stands for no value.
bool no_value(const com::Variant &value) { return value.is_null() || com::CStr(value) == std::string(1, '\0'); }

}  // namespace

// Takes out position 1 until nothing is left; the later items move down after a removal, so the
// index stays the same.
AOTVariables::~AOTVariables() {
  while (items_->get_Count() > 0) items_->Remove(com::Variant(int32_t{1}));
}

com::Ptr<qv::I_AOTVariable> AOTVariables::Add(const std::string &name, const com::Variant &id,
                                              const com::Variant &value,
                                              const com::Ptr<qv::ITemplateReplication> &data_source,
                                              const com::Ptr<qv::ITemplatePresentation> &presentation,
                                              const std::string &description) {
  com::Ptr<AOTVariable> variable = com::make<AOTVariable>();
  // Names are compared exactly, so "Rate" and "rate" can stand side by side. A name already
  // present gives null and leaves the list as it was.
  for (int32_t position = 1; position <= get_Count(); ++position) {
    if (at(com::Variant(position))->get_Name() == name) return nullptr;
  }
  variable->put_Name(name);
  if (!id.is_missing()) variable->put_ID(com::CStr(id));
  if (!value.is_missing() && !no_value(value)) variable->put_Value(com::CStr(value));
  // The settings are carried over as text into the variable's own data source, so the caller's
  // object is not stored in the list. The presentation below is treated the same way.
  if (data_source) variable->get_DataSource()->SetFromText(data_source->get_TextForm());
  if (presentation) variable->get_Presentation()->SetFromText(presentation->get_TextForm());
  variable->put_Description(description);
  // Without an id the item gets no key and is found by position or name. An error from items_ goes
  // on to the caller here, whereas AddVariable turns it into null.
  items_->Add(com::Variant(variable->dispatch()), id.is_missing() ? com::Variant::missing() : com::Variant(com::CStr(id)));
  return variable;
}

com::Ptr<qv::I_AOTVariable> AOTVariables::at(const com::Variant &index) {
  return com::query<qv::I_AOTVariable>(items_->get_Item(index).object());
}

// Gives null where at raises an error, for callers that probe for an item.
com::Ptr<qv::I_AOTVariable> AOTVariables::get_Item(const com::Variant &index) {
  try {
    return at(index);
  } catch (const com::Error &) {
    return nullptr;
  }
}

com::Ptr<qv::I_AOTVariable> AOTVariables::TVarByName(const std::string &name) {
  for (int32_t position = 1; position <= get_Count(); ++position) {
    com::Ptr<qv::I_AOTVariable> variable = at(com::Variant(position));
    if (variable->get_Name() == name) return variable;
  }
  return nullptr;
}

com::Ptr<qv::I_AOTVariable> AOTVariables::AddVariable(const com::Ptr<qv::I_AOTVariable> &variable) {
  try {
    items_->Add(com::Variant(variable), com::Variant(variable->get_ID()));
    return variable;
  } catch (const com::Error &) {
    return nullptr;
  }
}

com::Ptr<qv::IAOTVariable> AOTVariables::Shared::Add(const std::string &name, const com::Variant &id,
                                                     const com::Variant &value,
                                                     const com::Ptr<qv::ITemplateReplication> &data_source,
                                                     const com::Ptr<qv::ITemplatePresentation> &presentation,
                                                     const std::string &description) {
  return com::query<qv::IAOTVariable>(list_.Add(name, id, value, data_source, presentation, description));
}

com::Ptr<qv::IAOTVariable> AOTVariables::Shared::get_Item(const com::Variant &index) {
  // Goes through at and not get_Item, so an index that is not found reaches the caller as an error
  // and not as null.
  return com::query<qv::IAOTVariable>(list_.at(index));
}

void AOTVariables::Shared::Unused() { com::raise(not_implemented); }

com::Ptr<qv::IAOTVariable> AOTVariables::Shared::TVarByName(const std::string &name) {
  return com::query<qv::IAOTVariable>(list_.TVarByName(name));
}

}  // namespace templatelib
