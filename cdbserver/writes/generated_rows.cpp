#include "writes/generated_rows.h"

#include <utility>
#include <vector>

#include "com/array.h"
#include "records/control_calls.h"
#include "sessions/ErrorCodes.h"
#include "sessions/cQorv6.h"
#include "tables/numbered_errors.h"

namespace cdbserver {

using com::Variant;

namespace {

bool Quoted(const std::string &value) { return !value.empty() && value.front() == '\''; }

// Whether a value is written into a field of a type as the name of a tag, which the write
// creates or changes first.
bool NamesATag(const CfgConstants &c, int32_t type, const std::string &value) {
  if (type == c.QVCFGFLD_TYPE_TAG) return true;
  if (type == c.QVCFGFLD_TYPE_TAGCHAR || type == c.QVCFGFLD_TYPE_TAGKEY) return !Quoted(value);
  if (type == c.QVCFGFLD_TYPE_TAGNUM) return !com::IsNumeric(Variant(value));
  return false;
}

// Whether a value goes through its field's key list: any value of a key field, a quoted one of
// a tag-key field.
bool NamesAKey(const CfgConstants &c, int32_t type, const std::string &value) {
  return type == c.QVCFGFLD_TYPE_KEY || (type == c.QVCFGFLD_TYPE_TAGKEY && Quoted(value));
}

struct KeyEntry {
  std::string label, token;
};

// The entries of a field's key list; none when the field has no list.
std::vector<KeyEntry> KeyEntries(cQorv6 &server, int32_t field) {
  std::vector<KeyEntry> entries;
  int32_t keys = 0;
  if (ControlStatus(server, "FldGetKeyValues", field, Variant::ref(keys)) != 0) return entries;
  const int32_t count = ControlStatus(server, "KeyNum", keys);
  for (int32_t n = 0; n < count; ++n) {
    KeyEntry entry;
    ControlStatus(server, "KeyNthLabel", keys, n, Variant::ref(entry.label));
    ControlStatus(server, "KeyNthToken", keys, n, Variant::ref(entry.token));
    entries.push_back(std::move(entry));
  }
  return entries;
}

// A key value as the write stores it, and as the row buffer takes it for that.
struct KeyValue {
  std::string stored, buffer;
};

// A label (after the quote of a quoted value) stands for its entry's token, compared in its
// case; any other value stays as it is, a token among them. The row buffer holds a key's label,
// which the library stores as that label's token: the buffer takes the label of the token's
// entry, so that a token that is also another entry's label is not translated twice. A value
// that no entry holds stays in the buffer as it is, for the library to refuse.
KeyValue TranslatedKey(const std::vector<KeyEntry> &entries, const std::string &value) {
  const std::string quote = Quoted(value) ? "'" : "";
  const std::string given = value.substr(quote.size());
  std::string token = given;
  for (const KeyEntry &entry : entries) {
    if (entry.label == given) {
      token = entry.token;
      break;
    }
  }
  for (const KeyEntry &entry : entries) {
    if (entry.token == token) return {quote + token, quote + entry.label};
  }
  return {quote + token, quote + token};
}

}  // namespace

std::string GeneratedFieldSource(cQorv6 &server, const char *member, int32_t number, int32_t status,
                                 const std::string &field_name, const std::string &field_value) {
  std::string source = std::string(member) + ErrorDescription(static_cast<int16_t>(number)) +
                       "||Return Value = " + std::to_string(status);
  server.AppendErrorPair(source, "FldName", field_name);
  server.AppendErrorPair(source, "FldValue", field_value);
  return source;
}

std::string GeneratedStatusSource(const char *member, int32_t status) {
  return std::string(member) + "||Return Value = " + std::to_string(status);
}

void RaiseNoGeneratedTable(cQorv6 &server, const char *member, int32_t status, com::Ptr<qv::IRecordPath> &path) {
  std::string text;
  path->PathText(true, false, 0, false, text);
  RaiseNumbered(523, GeneratedFieldSource(server, member, 523, status, "PATH", text));
}

void RaiseUnknownGeneratedRow(cQorv6 &server, const char *member, int32_t table, int32_t status,
                              const std::string &row_id) {
  ControlStatus(server, "CdbSelectEnd", table);
  std::string source = GeneratedStatusSource(member, status);
  server.AppendErrorPair(source, "FldName", "ROWID");
  server.AppendErrorPair(source, "FldValue", row_id);
  RaiseNumbered(536, source);
}

std::string PairValue(cQorv6 &server, const Variant &pairs, const std::string &name) {
  if (!pairs.is_array()) return std::string();
  const int32_t column = server.Strings->FindInRow(pairs, 1, name);
  return column == 0 ? std::string() : server.Strings->ToText(pairs.array().get({2, column}));
}

void ForEachGeneratedField(cQorv6 &server, const char *member, int32_t table,
                           const std::function<void(int32_t k, const std::string &name, int32_t field)> &each) {
  const int32_t count = ControlStatus(server, "CdbNumFld", table);
  for (int32_t k = 0; k < count; ++k) {
    int32_t field = 0;
    const int32_t status = ControlStatus(server, "CdbNthFld", table, k, Variant::ref(field));
    if (status != 0) {
      ControlStatus(server, "CdbSelectEnd", table);
      const std::string number = std::to_string(k);
      RaiseNumbered(528, GeneratedFieldSource(server, member, 528, status, "Field number " + number, number));
    }
    each(k, ControlText(server, "FldGetName", field), field);
  }
}

void SetGeneratedValues(cQorv6 &server, const char *member, int32_t table, const GeneratedValues &values,
                        const std::function<void(int32_t k, const std::string &name, int32_t field)> &before_set) {
  const CfgConstants &c = server.Constants;
  ForEachGeneratedField(server, member, table, [&](int32_t k, const std::string &field_name, int32_t field) {
    std::string name = field_name;
    if (before_set) before_set(k, name, field);
    std::string value = PairValue(server, values.fields_vals, name), buffer = value;
    if (!value.empty()) {
      const int32_t type = ControlStatus(server, "FldGetType", field);
      if (NamesAKey(c, type, value)) {
        KeyValue key = TranslatedKey(KeyEntries(server, field), value);
        value = std::move(key.stored);
        buffer = std::move(key.buffer);
      }
      if (NamesATag(c, type, value)) {
        Variant no_message = Variant::missing();
        server.CreateTag(value, PairValue(server, values.attributes, name), values.tag_write, name, no_message,
                         values.attribute_mod_rules);
      }
    }
    const int32_t set = ControlStatus(server, "FldSetValue", field, buffer);
    if (set != 0) {
      ControlStatus(server, "CdbSelectEnd", table);
      RaiseNumbered(528, GeneratedFieldSource(server, member, 528, set, name, value));
    }
  });
}

void SelectFieldsTakeRowValues(cQorv6 &server, int32_t table, const Variant &values) {
  server.SetUnrelatedSelectValues(table, [&](const std::string &name) {
    return server.Strings->LookupValue(values, name, Variant(std::string()));
  });
}

void BeginRowsOfParent(cQorv6 &server, int32_t table) {
  ControlStatus(server, "CdbSelectEnd", table);
  ControlStatus(server, "CdbResetFilter", table);
  ControlStatus(server, "CdbSelectBegin", table);
  server.ClearUnrelatedSelectValues(table);
  int32_t sequence_field = 0;
  if (ControlStatus(server, "CdbGetSeqfld", table, Variant::ref(sequence_field)) == 0) {
    ControlStatus(server, "SeqSetValue", sequence_field, 0);
  }
}

int32_t GeneratedRowIDField(cQorv6 &server, const char *member, int32_t table) {
  int32_t id_field = 0;
  const int32_t found = ControlStatus(server, "CdbGetRowIDfld", table, Variant::ref(id_field));
  if (found != 0) {
    ControlStatus(server, "CdbSelectEnd", table);
    RaiseNumbered(538, GeneratedStatusSource(member, found));
  }
  return id_field;
}

int32_t InsertUnderRowID(cQorv6 &server, int32_t table, int32_t id_field, const std::string &row_id, int32_t valerr) {
  ControlStatus(server, "CdbSelectEnd", table);
  if (id_field == 0) return ControlStatus(server, "CdbRowInsert", table, valerr);
  ControlStatus(server, "RowIDSetAutogen", id_field, 0);
  ControlStatus(server, "RowIDSetValue", id_field, row_id);
  const int32_t status = ControlStatus(server, "CdbRowInsert", table, valerr);
  ControlStatus(server, "RowIDSetAutogen", id_field, 1);
  return status;
}

void AnnounceGeneratedRow(cQorv6 &server, qv::CdbEventCode code, Variant value2) {
  if (server.ASAPMode) return;
  try {
    server.SendRecordEvent(code, std::move(value2));
  } catch (const com::Error &) {
    // The identifier stays the caller's, whether the hub heard of the row or not.
  }
}

}  // namespace cdbserver
