// What the generated-record writes share: their error sources, the values of the template
// library's pairs, the setting of a row's fields from them with the tags they name, and the
// insertion of a row under an identifier of its own.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "com/basic.h"
#include "interfaces/event_hub.h"
#include "interfaces/record_path.h"

namespace cdbserver {

class cQorv6;

// The source of an error concerning a field: the member, the number's description, the return
// code, then the field and the value.
std::string GeneratedFieldSource(cQorv6 &server, const char *member, int32_t number, int32_t status,
                                 const std::string &field_name, const std::string &field_value);
// The member and the return code.
std::string GeneratedStatusSource(const char *member, int32_t status);
// Error 523 for a path that opened no table.
[[noreturn]] void RaiseNoGeneratedTable(cQorv6 &server, const char *member, int32_t status,
                                        com::Ptr<qv::IRecordPath> &path);

// Error 536 for a row identifier that selects no row of table, whose selection is ended.
[[noreturn]] void RaiseUnknownGeneratedRow(cQorv6 &server, const char *member, int32_t table, int32_t status,
                                           const std::string &row_id);

// The value of the pair of that name as one text; "" when there is none.
std::string PairValue(cQorv6 &server, const com::Variant &pairs, const std::string &name);

// Calls each for every field of table in table order (its number from 0, name and handle). A
// field that cannot be read ends the selection and raises 528.
void ForEachGeneratedField(cQorv6 &server, const char *member, int32_t table,
                           const std::function<void(int32_t k, const std::string &name, int32_t field)> &each);

// The values a generated write gives a row, with the tags its tag fields name.
struct GeneratedValues {
  com::Variant &fields_vals;
  com::Variant &attributes;
  int32_t &tag_write;
  int32_t &attribute_mod_rules;
};

// Sets every field of table's row buffer, in table order, to its value in values (a field
// without a pair is cleared, a key's label stands for its token, a token for itself), creating
// or changing first the tag that a tag field's value names; each field is handed to before_set
// (its number from 0, name and handle) before it is set. A field that cannot be read or set
// ends the selection and raises 528.
void SetGeneratedValues(cQorv6 &server, const char *member, int32_t table, const GeneratedValues &values,
                        const std::function<void(int32_t k, const std::string &name, int32_t field)> &before_set);

// The library asks a value of every select field of a row it inserts, also of the columns of its
// index that no parent row sets, which hold what the last row read left (nothing in a table or
// below a parent without rows): each of those takes the row's own value in values.
void SelectFieldsTakeRowValues(cQorv6 &server, int32_t table, const com::Variant &values);

// Begins a selection of every row of table that belongs to the row its parent table stands on,
// whatever filter an earlier call left on it, and with no value that the last row read left in
// its buffer for the seek to start at.
void BeginRowsOfParent(cQorv6 &server, int32_t table);

// table's row-identifier field; a table without one ends its selection and raises 538.
int32_t GeneratedRowIDField(cQorv6 &server, const char *member, int32_t table);
// Ends table's selection and inserts its row buffer as a row whose identifier is row_id: with
// the automatic identifier off while id_field (0 for a table without identifiers) takes it. The
// library's answer.
int32_t InsertUnderRowID(cQorv6 &server, int32_t table, int32_t id_field, const std::string &row_id, int32_t valerr);

// Announces the change of the row that the shared record path names, unless the server runs in
// ASAP mode. The row is stored already: a hub that cannot be reached does not fail the write.
void AnnounceGeneratedRow(cQorv6 &server, qv::CdbEventCode code, com::Variant value2);

}  // namespace cdbserver
