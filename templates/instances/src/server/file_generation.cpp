// The text files that instances of a file template generate: a separate file per instance,
// written at once, or one file that every instance of an object shares, rewritten from the
// instance tables once at the end of the server action. Every path is checked before anything is
// written or deleted (generated_file_paths.h), and a file is announced only once it is written.
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "ado/recordset.h"
#include "com/array.h"
#include "com/basic.h"
#include "com/create.h"
#include "com/error.h"
#include "instances/AOIObject.h"
#include "model/AOObjectServer.h"
#include "qvfs/fs.h"
#include "server/generated_file_paths.h"
#include "server/operation_steps.h"
#include "templatelib/ao_constants.h"
#include "templatelib/library_text.h"
#include "server/object_properties.h"

namespace templatelib {
namespace {

constexpr int32_t file_path_kind = 4;

// Whether a number property, which the template stores in text form, holds that value; 13 when
// it is no number.
bool number_property_is(const com::Ptr<qv::I_AOObject> &AO, const char *name, int32_t value) {
  return com::CDbl(com::Variant(property(AO, name))) == static_cast<double>(value);
}

// The record path text of a file as the instance's FileIDs row keeps it: the whole path,
// application directory first, which the record path object reads back when the file goes.
std::string file_record_path_text(const com::Ptr<qv::IRecordPath> &path) {
  std::string text;
  path->PathText(false, false, file_path_kind, false, text);
  return text;
}

std::string file_path_of(const com::Ptr<qv::IAppObjWrite> &server, com::Ptr<qv::IRecordPath> &path) {
  return com::CStr(server->FilePath(path));
}

// Replaces the file by Text and CR LF, bytes unchanged; whether it was written (the old file stays
// whole when not). The missing folders of its path are made first where asked.
bool replace_text_file(const std::string &Path, const std::string &Text, bool make_folders) {
  std::string native;
  if (!qvfs::to_native(Path, native)) return false;
  if (make_folders) {
    std::error_code ignored;
    std::filesystem::create_directories(std::filesystem::path(native).parent_path(), ignored);
  }
  return qvfs::replace_file(native, Text + "\r\n");
}

// One instance that shares the file, in the order the file takes them.
struct SharingInstance {
  std::string InstanceID;
  int32_t InstanceNumber = 0;
};

}  // namespace

std::string AOObjectServer::SubstituteVars(const std::string &Text, const com::Ptr<AOIObject> &G) {
  std::string text = Text;
  const com::Variant names = Strings->ScanVariables(text, com::Variant(false), com::Variant::missing(),
                                                    com::Variant::missing());
  if (!names.is_array()) return text;
  const com::Array &list = names.array();
  for (int32_t i = 1; i <= list.ubound(); ++i) {
    const std::string name = com::CStr(list.get({i}));
    const std::string value = G->GetVarValue(nullptr, name);
    if (value == no_value_marker) {
      throw com::Error(999, "AOObjectServer:SubstituteVars", library_text(1013, name));
    }
    text = Strings->ReplaceAll(text, "{" + name + "}", value);
  }
  return text;
}

bool AOObjectServer::WriteInstanceFiles(const com::Ptr<AOIObject> &G) {
  try {
    ConnectCDBServer();
    CDBServer->put_Qorv(G->get_Qorv());
    const com::Ptr<qv::I_AOObject> AO = G->get_AppObject();
    const std::string record_path_text = SubstituteVars(G->get_Qvapp() + "/" + property(AO, "FileRecordPath"), G);
    com::Ptr<qv::IRecordPath> path = com::create<qv::IRecordPath>("QorvCDBObjects.cRecordPath");
    path->SetPathText(record_path_text);
    const std::string file_path = file_path_of(CDBServer, path);
    // Template texts and values make the path: a file outside the application is never touched.
    const std::string native = GeneratedFileNativePath(file_path, G->get_Qvapp(), SystemFileRoot(path));
    if (native.empty()) return false;
    int32_t owner = qv::AOFileOwnedByAO;
    if (number_property_is(AO, "FileObjectCreation", qv::AOFOCSameFile)) {
      QueueFileRewrite(G->get_Qvapp(), G->EvaluateInstanceBaseName(), AO->get_ID(), file_path, record_path_text);
    } else {
      const std::string header = SubstituteVars(property(AO, "FileHeaderText"), G);
      const std::string footer = SubstituteVars(property(AO, "FileFooterText"), G);
      const std::string text = SubstituteVars(property(AO, "InstanceText"), G);
      // A file not written is neither announced nor recorded as the library's, so that deleting
      // the instance later leaves whatever is at that path alone.
      const std::optional<int32_t> written = WriteInstanceFile(G, native, header + text + footer);
      if (!written) return false;
      owner = *written;
      if (owner == qv::AOFileOwnedByAO) CDBServer->UpdatedFile(path);
    }
    G->put_GeneratedFilePath(file_path);
    G->put_GeneratedFileOwner(owner);
    G->put_GeneratedFileRecordPath(file_record_path_text(path));
    return true;
  } catch (const com::Error &) {
    return false;
  }
}

std::optional<int32_t> AOObjectServer::WriteInstanceFile(const com::Ptr<AOIObject> &G, const std::string &FilePath,
                                                         const std::string &Text) {
  const com::Ptr<qv::I_AOObject> AO = G->get_AppObject();
  const bool exists = Files->FileExists(FilePath);
  if (number_property_is(AO, "FileObjectCreation", qv::AOFOCSeparateFiles)) {
    if (number_property_is(AO, "FileExistsAction", qv::AOFileReplace) || !exists) {
      if (!WriteTextFile(FilePath, Text)) return std::nullopt;
      return qv::AOFileOwnedByAO;
    }
    return qv::AOFileOwnedByOther;
  }
  if (number_property_is(AO, "FileObjectCreation", qv::AOFOCSameFile) && !WriteTextFile(FilePath, Text)) {
    return std::nullopt;
  }
  return qv::AOFileOwnedByAO;
}

bool AOObjectServer::WriteTextFile(const std::string &FilePath, const std::string &Text) {
  // The folders a template names need not exist yet.
  return replace_text_file(FilePath, Text, true);
}

void AOObjectServer::WriteFileText(const std::string &Path, const std::string &Text) {
  // Nobody reads the outcome: a file that cannot be written is left as it was.
  replace_text_file(Path, Text, false);
}

void AOObjectServer::QueueFileRewrite(const std::string &Qvapp, const std::string &BaseName,
                                      const std::string &TemplateID, const std::string &FilePath,
                                      const std::string &RecordPathText) {
  if (!FileRewriteQueue) FileRewriteQueue = com::make<com::Collection>();
  com::Array entry(com::VarType::Variant, {{1, 5}});
  const std::string texts[] = {BaseName, TemplateID, Qvapp, FilePath, RecordPathText};
  for (int32_t i = 1; i <= 5; ++i) entry.set({i}, com::Variant(texts[i - 1]));
  // One rewrite per shared file and batch: the first request of a key stands for all.
  passing_over([&] { FileRewriteQueue->Add(com::Variant(std::move(entry)), com::Variant(BaseName + TemplateID)); });
}

void AOObjectServer::RewriteSharedFile(const std::string &Qvapp, const std::string &BaseName,
                                       const std::string &TemplateID, const std::string &FilePath,
                                       const std::string &RecordPathText) {
  passing_over([&] { RaiseProvideFeedback(library_text(1054, FilePath)); });
  passing_over([&] { GeneratedValues->Reset(); });
  std::optional<ado::Connection> connection;
  passing_over([&] { connection = OpenInstanceDatabase(Qvapp); });
  if (!connection) return;
  com::Ptr<AOIObject> G;
  try {
    std::string no_name;
    const com::Ptr<qv::I_AOObject> AO = GetAOObject(Qvapp, TemplateID, no_name);
    if (!AO) return;
    // A disabled instance keeps its rows but generates nothing, so its text stays out of the file.
    ado::Recordset rows;
    rows.Open("SELECT InstanceDefinitions.BaseObjectName, InstanceDefinitions.InstanceID, InstanceDetails.InstanceNumber "
              "FROM InstanceDefinitions INNER JOIN InstanceDetails ON InstanceDefinitions.InstanceID = "
              "InstanceDetails.InstanceID WHERE InstanceDefinitions.BaseObjectName = ? AND "
              "InstanceDefinitions.BaseObjectID = ? AND InstanceDetails.InstanceDisabled = 0 "
              "ORDER BY InstanceDetails.InstanceNumber",
              *connection, ado::adOpenForwardOnly, ado::adLockReadOnly,
              {com::Variant(BaseName), com::Variant(TemplateID)});
    std::vector<SharingInstance> sharing;
    for (; !rows.IsEOF(); rows.MoveNext()) {
      sharing.push_back({Strings->ToText(rows.Fields().Item(1).Value()), com::CLng(rows.Fields().Item(2).Value())});
    }
    rows.Close();
    std::string header, body, footer, written_path;
    for (size_t row = 0; row < sharing.size(); ++row) {
      const SharingInstance &instance = sharing[row];
      RaiseProvideFeedback(library_text(1055, std::to_string(instance.InstanceNumber)));
      if (!G || G->get_InstanceID() != instance.InstanceID) {
        if (G) G->ReleaseTree();
        G.reset();
        const com::Ptr<AOIObject> parent = BuildAOIObject(0, Qvapp, instance.InstanceID);
        if (!parent) return;
        // The node stands for the row's object, so that its further rows reuse it.
        G = parent->AddChild(AO, GeneratedValues, com::Variant(instance.InstanceID));
      }
      const com::Ptr<qv::I_AOTVarInstances> stored =
          ReturnTVariableValues(Qvapp, instance.InstanceID, instance.InstanceNumber);
      G->put_Instance(instance.InstanceNumber);
      G->LoadStoredVariableValues(instance.InstanceNumber, nullptr);
      auto substituted = [&](const char *name) {
        std::string text = property(AO, name);
        for (int32_t i = 1; stored && i <= stored->get_Count(); ++i) {
          const com::Ptr<qv::I_AOTVarInstance> value = stored->get_Item(com::Variant(i));
          text = Strings->ReplaceAll(text, "{" + value->get_Name() + "}", value->get_Value());
        }
        return SubstituteVars(text, G);
      };
      if (row == 0) {
        header = substituted("FileHeaderText");
        RecordPath->SetPathText(Qvapp + "/" + substituted("FileRecordPath"));
        ConnectCDBServer();
        written_path = file_path_of(CDBServer, RecordPath);
      }
      if (row + 1 == sharing.size()) footer = substituted("FileFooterText");
      body += substituted("InstanceText");
    }
    if (!sharing.empty()) {
      RaiseProvideFeedback(library_text(1057, written_path));
      const std::string native = GeneratedFileNativePath(written_path, Qvapp, SystemFileRoot(RecordPath));
      // A file that could not be written keeps its old contents, which stay unannounced.
      if (!native.empty() && WriteTextFile(native, header + body + footer)) CDBServer->UpdatedFile(RecordPath);
    } else {
      passing_over([&] { RaiseProvideFeedback(library_text(1058, FilePath)); });
      bool named = false;
      passing_over([&] {
        RecordPath->SetPathText(RecordPathText);
        named = true;
      });
      const std::string native = GeneratedFileNativePath(FilePath, Qvapp, named ? SystemFileRoot(RecordPath) : "");
      if (!native.empty()) {
        passing_over([&] { Files->DeleteFile(native); });
        passing_over([&] {
          ConnectCDBServer();
          if (named) CDBServer->DeletedFile(RecordPath);
        });
      }
    }
  } catch (const com::Error &) {
    // The file stays as it was, or unannounced when the error came after its write.
  }
  if (G) G->ReleaseTree();
}

void AOObjectServer::CloseAllFiles() {
  for (const int number : OpenFiles) ::close(number);
  OpenFiles.clear();
}

}  // namespace templatelib
