// The configuration record of an instance brought up to date with its template: rewritten in
// place, written anew, or exchanged for the record that now holds the instance's key values, as
// the template's duplicate rule says. The record a refresh leaves is the one the instance's
// RowIDs row names afterwards.
#include <functional>
#include <string>

#include "com/basic.h"
#include "com/create.h"
#include "instances/AOIObject.h"
#include "interfaces/fields.h"
#include "model/AOObjectServer.h"
#include "server/object_properties.h"

namespace templatelib {
namespace {

bool same_row(const std::string &a, const std::string &b) { return com::StrComp(a, b, com::Compare::text) == 0; }

}  // namespace

void AOObjectServer::RefreshInstanceRecord(const com::Ptr<AOIObject> &G, bool &Succeeded) {
  Succeeded = false;
  RecordWriteTags tags(*this);
  auto step = [&](const std::function<void()> &made) { return MakeRecordWriteStep(tags, made); };
  com::Ptr<qv::IRecordPath> path = com::create<qv::IRecordPath>("QorvCDBObjects.cRecordPath");
  ConnectCDBServer();
  const com::Ptr<qv::I_AOObject> AO = G->get_AppObject();
  com::Variant values = InstanceFieldValues(G, G->RecordFieldValuesAs2DArray());
  com::Variant attributes = InstanceFieldValues(G, G->RecordFieldAttributesAs2DArray());
  const com::Ptr<qv::I_AOIObjectData> data =
      ReturnIObjectData(G->get_Instance(), nullptr, G->get_Qvapp(), G->get_InstanceID(), AO->get_ObjectType());
  if (!data) {
    // An instance that never had a record is left without one.
    Succeeded = true;
    return;
  }
  const std::string table_path = property(AO, "TablePath");
  const std::string path_text = G->ReturnRecordPath(table_path);
  path->SetPathText(path_text);
  std::string row_id = data->get_CFGObjRowid();
  G->SetAOIRowIdentifier(row_id, table_path);
  const int32_t rule = com::CLng(com::Variant(property(AO, "DuplicateRecordAction")));
  com::Variant duplicate_fields(property(AO, "DuplicateRecordFields"));

  com::Ptr<qv::IFields> fields;
  bool exists = false;
  std::string found;
  auto write = [&] {
    return step([&] {
      G->SetAOIRowIdentifier(CDBServer->WriteRecord(path, values, attributes, tags.TagWrite, tags.AttributeModRules),
                             table_path);
    });
  };
  // Updates the row id names, noting the identifier the update answers when asked to.
  auto update = [&](const std::string &id, bool noted) {
    return step([&] {
      std::string row = id;
      const std::string updated =
          CDBServer->UpdateRecord(path, row, values, attributes, tags.TagWrite, tags.AttributeModRules);
      if (noted) G->SetAOIRowIdentifier(updated, table_path);
    });
  };
  auto find = [&] { return step([&] { found = CDBServer->FindRecord(path, values, duplicate_fields); }); };

  if (!step([&] { exists = com::CBool(CDBServer->RecordExists(path, row_id, fields)); })) return;
  if (!exists) {
    if (rule == qv::AOAllowDuplicates) {
      if (!write()) return;
    } else {
      if (!find()) return;
      if (found.empty()) {
        if (!write()) return;
      } else {
        G->SetAOIRowIdentifier(found, table_path);
        if (rule == qv::AOUpdate && !update(found, false)) return;
      }
    }
    UpdateInstanceRows(G);
  } else if (rule == qv::AOAllowDuplicates) {
    if (!update(row_id, false)) return;
  } else {
    bool equal = DuplicateFieldsMatch(G, fields, values);
    if (!equal) {
      if (!find()) return;
      // The record that holds the new key values may be the instance's own, told apart from
      // it only by the letter case of a field kept in upper case: it is still the same
      // record.
      equal = !found.empty() && same_row(found, row_id);
    }
    if (equal) {
      if (rule == qv::AOUpdate) {
        if (!update(row_id, false)) return;
      } else if (!step([&] { CDBServer->MoveRecord(path, row_id, values); })) {
        return;
      }
    } else if (found.empty()) {
      if (ReturnRecordOwners(G->get_Qvapp(), data->get_Table(), row_id)) {
        if (!write()) return;
      } else if (!update(row_id, true)) {
        return;
      }
      UpdateInstanceRows(G);
    } else {
      // Asked before the instance's rows name the other record.
      const bool shared = ReturnRecordOwners(G->get_Qvapp(), data->get_Table(), row_id);
      G->SetAOIRowIdentifier(found, table_path);
      UpdateInstanceRows(G);
      if (!shared) {
        try {
          CDBServer->DeleteRecord(path, row_id);
        } catch (const com::Error &) {
          // The queued deletion below tries again at the end of the action.
        }
        QueueRecordDelete(com::Variant(path_text), com::Variant(row_id));
      }
    }
  }
  Succeeded = true;
}

}  // namespace templatelib
