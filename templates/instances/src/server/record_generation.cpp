// The configuration record an instance of a record template generates, written through the
// configuration database server under the template's duplicate rule; whether a record still
// holds an instance's key values; the deletions a refresh queues for the end of its action; and
// the tag fields of a generated record as the instance's OPC items.
#include <functional>
#include <string>

#include "com/array.h"
#include "com/basic.h"
#include "com/create.h"
#include "com/error.h"
#include "instances/AOIObject.h"
#include "instances/AOOPCItems.h"
#include "interfaces/fields.h"
#include "model/AOObjectServer.h"
#include "server/object_properties.h"
#include "server/record_intents.h"

namespace templatelib {
namespace {

// What the record writes tell HandleRecordWriteError they are.
constexpr const char *record_write_context = "RECORDWRITE";

// The handler's answers that make the failed step again.
bool retried(int32_t answer) {
  return answer == 1 || answer == 2;
}

com::Variant element(const com::Variant &list, int32_t i) {
  return list.array().get({i});
}

}  // namespace

AOObjectServer::RecordWriteTags::RecordWriteTags(const AOObjectServer &server)
    : TagWrite(server.TagEdit), AttributeModRules(server.AttributeModFlags) {
  // The handler writes its choice through these references into the two locals.
  *Settings.array().ref({0}).ref_variable() = com::Variant::ref(TagWrite);
  *Settings.array().ref({1}).ref_variable() = com::Variant::ref(AttributeModRules);
}

bool AOObjectServer::MakeRecordWriteStep(RecordWriteTags &Tags, const std::function<void()> &Step) {
  for (;;) {
    try {
      Step();
      return true;
    } catch (const com::Error &error) {
      if (!retried(HandleRecordWriteError(error.number(), error.description(), error.source(), record_write_context,
                                          Tags.Settings))) {
        return false;
      }
    }
  }
}

com::Variant AOObjectServer::InstanceFieldValues(const com::Ptr<AOIObject> &G, const com::Variant &Table) {
  com::Variant values = Table;
  com::Array &cells = values.array();
  for (int32_t i = 1; i <= cells.ubound(2); ++i) {
    cells.set({2, i}, com::Variant(G->SubstituteVars(com::CStr(cells.get({2, i})))));
  }
  return values;
}

bool AOObjectServer::WriteInstanceRecord(const com::Ptr<AOIObject> &G) {
  RecordWriteTags tags(*this);
  auto step = [&](const std::function<void()> &made) { return MakeRecordWriteStep(tags, made); };
  const com::Ptr<qv::I_AOObject> AO = G->get_AppObject();
  com::Variant values, attributes, duplicate_fields;
  std::string table_path, path_text, row_id;
  int32_t rule = 0;
  if (!step([&] { ConnectCDBServer(); }) || !step([&] { CDBServer->put_Qorv(G->get_Qorv()); }) ||
      !step([&] { values = InstanceFieldValues(G, G->RecordFieldValuesAs2DArray()); }) ||
      !step([&] { attributes = InstanceFieldValues(G, G->RecordFieldAttributesAs2DArray()); }) ||
      !step([&] { table_path = property(AO, "TablePath"); }) ||
      !step([&] {
        path_text = G->ReturnRecordPath(table_path);
        RecordPath->SetPathText(path_text);
      }) ||
      !step([&] { rule = com::CLng(com::Variant(property(AO, "DuplicateRecordAction"))); })) {
    return false;
  }
  auto write = [&] {
    return step([&] {
      BeginRecordIntent(G, path_text, values);
      row_id = CDBServer->WriteRecord(RecordPath, values, attributes, tags.TagWrite, tags.AttributeModRules);
      // Without the line the next creation finds the record by its values.
      RecordIntents->Written(row_id);
    });
  };
  if (rule == qv::AOAllowDuplicates) {
    if (!write()) return false;
  } else {
    if (!step([&] { duplicate_fields = com::Variant(property(AO, "DuplicateRecordFields")); }) ||
        !step([&] { row_id = CDBServer->FindRecord(RecordPath, values, duplicate_fields); })) {
      return false;
    }
    if (row_id.empty()) {
      if (!write()) return false;
    } else if (rule == qv::AOUpdate) {
      // The instance keeps the found record's identifier, whatever the update answers.
      if (!step([&] {
            std::string found = row_id;
            CDBServer->UpdateRecord(RecordPath, found, values, attributes, tags.TagWrite, tags.AttributeModRules);
          })) {
        return false;
      }
    }
  }
  return step([&] { G->SetAOIRowIdentifier(row_id, table_path); });
}

bool AOObjectServer::DuplicateFieldsMatch(const com::Ptr<AOIObject> &G, const com::Ptr<qv::IFields> &Fields,
                                          const com::Variant &FieldValues) {
  try {
    const com::Variant names =
        Strings->Split(property(G->get_AppObject(), "DuplicateRecordFields"), com::Variant::missing());
    const com::Variant values =
        FieldValues.is_missing() ? InstanceFieldValues(G, G->RecordFieldValuesAs2DArray()) : FieldValues;
    for (int32_t i = 1; i <= names.array().ubound(); ++i) {
      // Names as the server's duplicate search reads the same text: trimmed, blank ones
      // passed over.
      const std::string name = com::Trim(com::CStr(element(names, i)));
      if (name.empty()) continue;
      const std::string wanted = Strings->LookupValue(values, name, com::Variant::missing());
      const com::Ptr<qv::IField> field = Fields->get_Item(com::Variant(name));
      if (!field) com::raise(com::err::object_not_set);
      const std::string existing = field->get_UpperCase() ? com::UCase(field->get_Value()) : field->get_Value();
      if (wanted != existing) return false;
    }
    return true;
  } catch (const com::Error &) {
    return false;
  }
}

void AOObjectServer::QueueRecordDelete(const com::Variant &Path, const com::Variant &RowID) {
  try {
    if (!RecordDeleteQueue) RecordDeleteQueue = com::make<com::Collection>();
    com::Array entry(com::VarType::Variant, {{1, 2}});
    entry.set({1}, Path);
    entry.set({2}, RowID);
    RecordDeleteQueue->Add(com::Variant(std::move(entry)));
  } catch (const com::Error &) {
    // A deletion that cannot be queued leaves the record in place.
  }
}

void AOObjectServer::FlushRecordDeletes() {
  if (!RecordDeleteQueue || RecordDeleteQueue->get_Count() == 0) return;
  ConnectCDBServer();
  // Each entry on its own: stopping at a failing one would leave the later records in place with
  // no instance naming them any more.
  for (int32_t n = 1; n <= RecordDeleteQueue->get_Count(); ++n) {
    try {
      const com::Variant entry = RecordDeleteQueue->get_Item(com::Variant(n));
      RecordPath->SetPathText(com::CStr(element(entry, 1)));
      std::string row_id = com::CStr(element(entry, 2));
      CDBServer->DeleteRecord(RecordPath, row_id);
    } catch (const com::Error &) {
    }
  }
}

com::Ptr<qv::I_AOOPCItems> AOObjectServer::ReturnOPCItems(const com::Ptr<qv::I_IObject> &Obj, int32_t InstanceNumber) {
  const com::Ptr<qv::I_AOIObjectData> data = ReturnIObjectData(InstanceNumber, Obj, "", "", qv::AOQorvRecord);
  com::Ptr<AOOPCItems> items = com::make<AOOPCItems>();
  if (!data) return items;
  ConnectCDBServer();
  const std::string path_text = Obj->get_Qvapp() + "/" + data->get_CFGObjTablePath();
  com::Ptr<qv::IRecordPath> path = com::create<qv::IRecordPath>("QorvCDBObjects.cRecordPath");
  path->SetPathText(path_text);
  std::string row_id = data->get_CFGObjRowid();
  const com::Ptr<qv::IFields> fields = com::query<qv::IFields>(CDBServer->ReturnRecordFields(path, row_id).object());
  com::Variant template_table = Strings->ParseFieldList(
      com::Variant(property(Obj->get_AppObject(), "RecordFieldValues")), com::Variant::missing());
  ConvertArrayStrings(template_table);
  // A field that cannot be listed is passed over; the others are still listed.
  const int32_t count = fields ? fields->get_Count() : 0;
  for (int32_t k = 1; k <= count; ++k) {
    try {
      const com::Ptr<qv::IField> field = fields->get_Item(com::Variant(k));
      const std::string value = field->get_Value();
      if (field->ValueKind(com::Variant::missing(), com::Variant(value)) != "TAG" || com::Trim(value).empty()) continue;
      const int32_t position = Strings->FindInRow(template_table, 1, field->get_Name());
      const std::string definition = position >= 1 ? com::CStr(template_table.array().get({2, position})) : "";
      items->Add(value, field->get_Name(), Strings->ReplaceAll(field->get_Title(), "|", " "), definition, qv::QorvTag);
    } catch (const com::Error &) {
    }
  }
  items->get_MiscProperties()->Add("Path", path_text);
  items->get_MiscProperties()->Add("RowID", data->get_CFGObjRowid());
  return items;
}

}  // namespace templatelib
