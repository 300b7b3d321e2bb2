// The server object's life (what it makes when it starts and releases when it ends), the new
// template in memory, and the members that hand out the hub's event object and the blank
// database's path.
#include "model/AOObjectServer.h"

#include <functional>

#include "ado/recordset.h"
#include "com/basic.h"
#include "com/create.h"
#include "com/prompt.h"
#include "forms/form.h"
#include "model/AOObject.h"
#include "model/model_classes.h"
#include "server/property_tables.h"
#include "templatelib/ao_constants.h"

namespace templatelib {
namespace {

// Every step is tried; one that fails is passed over.
void quietly(const std::function<void()> &step) {
  // Swallows com::Error and nothing else. A step run from the destructor must not throw another
  // type, since an exception that leaves a destructor ends the program.
  try {
    step();
  } catch (const com::Error &) {
  }
}

// The record and file templates' property columns: every column of their class table but ID.
void add_class_table_properties(const ado::Connection &connection, const char *table, qv::I_AOObject &object) {
  ado::Recordset columns;
  columns.OpenTable(table, connection, ado::adOpenStatic, ado::adLockPessimistic);
  ado::FieldList fields = columns.Fields();
  for (int32_t i = 0; i < fields.Count(); ++i) {
    std::string name = fields.Item(i).Name();
    // The names come from the table itself, so a column added there becomes a property with empty
    // text without a change here. ID is left out because the template carries it in a field of its
    // own.
    if (name != "ID") object.get_Properties()->Add(name, "");
  }
  columns.Close();
}

}  // namespace

// Makes the helper objects that the other members use without testing them for null. If one cannot
// be made, the user sees the message and the constructor throws, so no half-built server is handed
// out; the destructor does not run then, and the members made so far are released by their own
// destructors.
AOObjectServer::AOObjectServer() {
  try {
    Guids = com::create<qv::IGuidLib>("QorvLibrary.cGuidLib");
    Files = com::create<qv::IFileRoutines>("QorvLibrary.cFileRoutines");
    HTML = com::create<qv::IHTMLGenerate>("QorvLibrary.QorvHTMLGenerate");
    Strings = com::create<qv::IStringProcessing>("QorvLibrary.CStringProcessing");
    RecordPath = com::create<qv::IRecordPath>("QorvCDBObjects.cRecordPath");
    AOEventHub = com::create<qv::IAOEventHub>(qv::ao_event_hub_progid);
    GeneratedValues = com::create<qv::IGeneratedValues>("QorvCDBObjects.cGeneratedValues");
    DataSourceScratch = com::create<qv::ITemplateReplication>("QorvCDBObjects.cTemplateReplication");
    PresentationScratch = com::create<qv::ITemplatePresentation>("QorvCDBObjects.cTemplatePresentation");
    InstanceFolder = com::create<qv::INodeClass>("QorvContextMenus.QorvNodeClass");
    // Needs the object made on the line before. CopyBlankInstanceDatabase later writes the chosen
    // blank file into this folder's properties and saves them under the same key.
    InstanceFolder->Load(qv::machine_hive, node_classes_key, instance_folder_class);
  } catch (const com::Error &error) {
    com::prompt::msgbox(error.description(), com::prompt::icon_exclamation);
    // Number and description are kept from the first error; the source becomes
    // "AOObjectServer::Initialize|| Name=TemplateLib".
    throw com::Error(error.number(), std::string("AOObjectServer::Initialize") + "||" + " Name=" + "TemplateLib",
                     error.description());
  }
}

AOObjectServer::~AOObjectServer() {
  DataSourceScratch.reset();
  PresentationScratch.reset();
  Guids.reset();
  Files.reset();
  Strings.reset();
  HTML.reset();
  RecordPath.reset();
  AOEventHub.reset();
  GeneratedValues.reset();
  CDBServer.reset();
  InstanceFolder.reset();
  // Needs no wrapper, as close_all itself passes over a connection that fails to close. Unloading
  // the forms has no such guard and so goes through quietly.
  Connections.close_all();
  quietly([] { forms::unload_all(com::module_name()); });
  RecordDeleteQueue.reset();
  FileRewriteQueue.reset();
  PendingQueue.reset();
}

// Builds a template in memory. The database is opened to read column names, but no row is written;
// CopyObject, for one, passes the result to UpdateObject to store it. The result is null when the
// database cannot be opened, while a wrong database version arrives as an error from
// OpenInstanceDatabase.
com::Ptr<qv::I_AOObject> AOObjectServer::Create(
    const std::string &Qvapp, const std::string &Name, const std::string &Description, const com::Variant &ObjectType,
    const com::Variant &DefaultNumberInstances, const std::string &InstanceBaseName, std::string &InstanceDescription,
    const std::string &InstanceKey, const std::string &InstanceDisableFlagField, const std::string &GroupDescription,
    const std::string &DisableVariable, const std::string &DisableValue, int32_t IAddressOffset,
    const com::Variant &IAddressMultiplier) {
  std::optional<ado::Connection> connection = OpenInstanceDatabase(Qvapp);
  if (!connection) return nullptr;

  const int32_t kind = ObjectType.is_missing() ? qv::AOApplicationObject : com::CLng(ObjectType);
  com::Ptr<qv::I_AOObject> object = com::make<AOObject>();
  // A fresh ID on every call, so a copy never shares the ID of its source.
  object->put_ID(Guids->NewGuid());
  object->put_ClassName(Name);
  object->put_Description(Description);
  object->put_ObjectType(kind);
  object->put_InstanceBaseName(InstanceBaseName);
  object->put_InstanceDescription(InstanceDescription);
  object->put_InstanceDisableFlagField(InstanceDisableFlagField);
  object->put_InstanceKey(InstanceKey);
  object->put_GroupDescription(GroupDescription);
  object->put_DisableValue(DisableValue);
  object->put_DisableVariable(DisableVariable);
  object->put_IAddressMultiplier(IAddressMultiplier.is_missing() ? 1 : com::CLng(IAddressMultiplier));
  object->put_IAddressOffset(IAddressOffset);
  // Kept as text: a missing argument gives "1", the number 3 gives "3".
  object->put_DefaultInstances(DefaultNumberInstances.is_missing() ? "1" : com::CStr(DefaultNumberInstances));
  object->put_Qvapp(Qvapp);

  // Kinds without a table of their own get no properties here. For the others the names must exist
  // now, because CopyObject fetches each property of the copy by name and then sets its value.
  if (const char *table = property_table(kind)) add_class_table_properties(*connection, table, *object);
  return object;
}

// Hands out the registration of the same hub through which Announce fires, so a client that
// registers here hears the server's events.
com::Ptr<com::IDispatch> AOObjectServer::RegisterForEvents() { return AOEventHub->RegisterForEvents(); }

// An error while finding the path becomes empty text, so callers test a value and need no handler
// of their own.
std::string AOObjectServer::ReturnBlankInstanceFile() {
  try {
    return BlankInstanceDatabasePath();
  } catch (const com::Error &) {
    return "";
  }
}

// Uses the helper from the model classes, which makes the programmatic ID
// "TemplateLib.AOObjectServer".
const com::ClassInfo server_class{registration(com::Guid::of("{CCC14A79-D3E5-4249-AC86-B028C466DD8C}"), "AOObjectServer"),
                                  &com::create_object<AOObjectServer>};

}  // namespace templatelib
