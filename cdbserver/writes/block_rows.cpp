// The steps that the block writers take for each row, between positioning (or building) the row
// and writing it: which fields the row writes, their values, the changed fields and the tags the
// row names.
#include "com/array.h"
#include "com/basic.h"
#include "interfaces/tag_writes.h"
#include "records/control_calls.h"
#include "sessions/cQorv6.h"
#include "tag_reference.h"
#include "writes/block_write.h"

namespace cdbserver {

using com::Variant;

namespace {

// The tag that a reference names, as the object table keys it: without subscripts, so that a row
// naming an element of an array names the array.
std::string ReferencedTag(const std::string &reference) {
  TAGREF ref;
  tagref_clear(&ref);
  char name[TAGREF_TEXT_MAX + 1] = "";
  if (tagref_parse(&ref, reference.c_str()) != TAGREF_OK ||
      tagref_format(&ref, TAGREF_PARTS_NO_SUBSCRIPTS, name, TAGREF_TEXT_MAX) > TAGREF_TEXT_MAX) {
    return reference;
  }
  return name;
}

bool HasValues(const Variant &values) { return values.is_array() && values.array().ubound() > 0; }

}  // namespace

Variant BlockWrite::RowElement(const Variant &arrays, int32_t i) const {
  return arrays.is_array() ? arrays.array().get({i}) : Variant();
}

template <class Each, class Missing>
void BlockWrite::ForEachValueField(int32_t n, Each &&each, Missing &&missing) const {
  int32_t tag_info = 0;
  for (int32_t j = 0; j < n; ++j) {
    const FieldSlot &slot = layout_[j];
    if (!slot.found) {
      missing(j);
    } else if (slot.tag_info) {
      ++tag_info;
    } else {
      each(slot, j, j - tag_info + 1);
    }
  }
}

int32_t BlockWrite::SetNewRow(int32_t i, bool every_field) {
  const int32_t n = FieldCount(i, every_field);
  SetValues(i, n, Unvalued::empty_text, nullptr, Variant());
  SetChangedFields(i);
  MakeOrCheckTags(i, n);
  return n;
}

int32_t BlockWrite::FieldCount(int32_t i, bool every_field) const {
  const int32_t count = static_cast<int32_t>(layout_.size());
  const Variant values = RowElement(args_.record_values, i);
  if (every_field || !HasValues(values)) return count;
  // A row's values leave out the tag-information fields, while the row's fields count them: the
  // row writes up to the field its last value belongs to, whatever fields of tag information
  // lie before it.
  const int32_t last = values.array().ubound();
  int32_t p = 0;
  for (int32_t j = 0; j < count; ++j) {
    if (!layout_[j].tag_info && ++p == last) return j + 1;
  }
  return count;
}

void BlockWrite::SetValues(int32_t i, int32_t n, Unvalued unvalued, com::Array *changes, const Variant &present) {
  const Variant values = RowElement(args_.record_values, i);
  const bool has_values = HasValues(values);
  ForEachValueField(
      n,
      [&](const FieldSlot &slot, int32_t, int32_t p) {
        std::string value;
        if (has_values) {
          value = com::CStr(values.array().get({p}));
        } else if (unvalued == Unvalued::own_value) {
          value = FieldValue(server_, slot.handle);
        }
        if (changes != nullptr) {
          changes->set({1, p}, Variant(ControlText(server_, "FldGetName", slot.handle)));
          changes->set({2, p}, present.array().get({2, p}));
          changes->set({3, p}, Variant(value));
        }
        if (ControlStatus(server_, "FldSetValue", slot.handle, value) != 0) Stop(530);
      },
      [&](int32_t) { Stop(536); });
}

void BlockWrite::SetChangedFields(int32_t i) {
  const Variant changed = RowElement(args_.changed_fields, i);
  if (!changed.is_array()) return;
  const com::Array &list = changed.array();
  for (int32_t k = 1; k <= list.ubound(2); ++k) {
    int32_t field = 0;
    if (ControlStatus(server_, "CdbNthFld", table_, com::CLng(list.get({1, k})), Variant::ref(field)) != 0) Stop(528);
    // A field of tag information takes no value of its own; each listed field takes its own
    // entry's value.
    if (ControlStatus(server_, "FldGetFlag", field, server_.Constants.QVCFGFLD_FLAG_TAGINFO) ==
        server_.Constants.QVCFG_E_GOOD) {
      continue;
    }
    ControlStatus(server_, "FldSetValue", field, com::CStr(list.get({2, k})));
  }
}

void BlockWrite::MakeOrCheckTags(int32_t i, int32_t n) {
  const Variant definitions = RowElement(args_.tag_definitions, i);
  ForEachValueField(
      n,
      [&](const FieldSlot &slot, int32_t j, int32_t p) {
        const std::string value = FieldValue(server_, slot.handle);
        if (com::Trim(value).empty()) return;
        // The field's own description (the list describes every field, tag information too).
        if (fields_->get_Item(Variant(j + 1))->ValueKind(Variant::missing(), Variant(value)) != "TAG") return;
        std::string definition;
        if (definitions.is_array() && definitions.array().ubound() >= p) {
          definition = com::CStr(definitions.array().get({p}));
        }
        std::string name = ControlText(server_, "FldGetName", slot.handle);
        if (com::Trim(definition).empty()) {
          // Asked as the reference stands, "MOTOR[1]" would be no tag, and a client making the
          // missing tag would make one of that name: the element names the array MOTOR.
          if (!server_.TagExists(ReferencedTag(value))) Stop(539, name, value, "Tag Not defined ");
          return;
        }
        try {
          Variant no_message = Variant::missing();
          int32_t no_rules = 0;
          server_.CreateTag(value, definition, qv::QV6KeepExisting, name, no_message, no_rules);
        } catch (const com::Error &) {
          // A tag that cannot be made shows when the row is validated.
        }
      },
      [](int32_t) {});
}

Variant BlockWrite::StoredValues(int32_t n, com::Array *changes, bool shrunk) const {
  com::Array stored(com::VarType::Variant, {{0, n}});
  ForEachValueField(
      n,
      [&](const FieldSlot &slot, int32_t, int32_t p) {
        const Variant value(FieldValue(server_, slot.handle));
        stored.set({p}, value);
        if (changes != nullptr) changes->set({3, p}, value);
      },
      [](int32_t) {});
  if (shrunk) {
    int32_t tag_info = 0;
    for (int32_t j = 0; j < n; ++j) tag_info += layout_[j].tag_info;
    stored.redim_preserve({{0, n - tag_info}});
  }
  return Variant(std::move(stored));
}

}  // namespace cdbserver
