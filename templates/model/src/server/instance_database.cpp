// Each application's instance database APPOBJ/AOInstances.mdb: where it lies, how it comes into
// being (a copy of the blank database), how the server opens it once and keeps it open (the
// version check and the root template rows), and the test whether a template ID exists.
#include <optional>
#include <string>

#include "ado/command.h"
#include "ado/recordset.h"
#include "com/basic.h"
#include "com/prompt.h"
#include "model/AOObjectServer.h"
#include "schema/instance_schema.h"
#include "templatelib/ao_constants.h"
#include "templatelib/library_text.h"

namespace templatelib {
namespace {

constexpr const char *database_file = "AOInstances.mdb";
constexpr const char *blank_database_file = "BlankInstanceDB.mdb";
// CreateRootObjects uses each of these as the ID, the name and the description of a row.
constexpr const char *root_rows[] = {template_root, record_objects_folder, file_objects_folder};

void critical_box(const std::string &text) { com::prompt::msgbox(text, com::prompt::ok_only | com::prompt::icon_critical); }

}  // namespace

// Has three outcomes that callers must allow for: a connection, no value when the file cannot be
// made or opened, and an error when its version does not fit.
std::optional<ado::Connection> AOObjectServer::OpenInstanceDatabase(const std::string &Qvapp) {
  // A cached connection has passed the version check already, so that check runs once for each
  // application. This early return also ends the nested calls described below.
  if (std::optional<ado::Connection> cached = Connections.find(Qvapp)) return cached;
  if (!EnsureInstanceDatabase(Qvapp)) {
    critical_box(library_text(1096));
    return std::nullopt;
  }

  // Windows matches file names without regard to case, so APPOBJ here and AppObj in
  // EnsureInstanceDatabase name the same folder.
  std::string path = Files->NormalisePath(Qvapp) + "\\APPOBJ\\" + database_file;
  if (!Files->FileExists(path)) path = Files->NormalisePath(Qvapp) + "\\" + database_file;
  ado::Connection connection;
  try {
    connection.Open(path);
  } catch (const com::Error &) {
    return std::nullopt;
  }

  com::Ptr<AOProperties> system = ReturnSystemProperties(connection);
  std::optional<std::string> version;
  try {
    // ReturnSystemProperties stores names in upper case, so a row named "Version" is found as
    // well. If the lookup raises an error, version stays without a value, which leads to another
    // message than a version that is present but different.
    version = system->get_Item(com::Variant("VERSION"))->get_Value();
  } catch (const com::Error &) {
  }
  // Compared as text, so "2" and "2.0" would count as different versions.
  if (!version || *version != instance_database_version) {
    if (!version) {
      critical_box(library_text(1004));
    } else {
      critical_box(library_text(1006, std::string("\r\n"), *version, std::string(instance_database_version)));
    }
    // Closed by hand because the connection is not yet in Connections, where close_all would find
    // it.
    connection.Close();
    throw com::Error(999, "OpenInstanceDatabase", library_text(1005, Qvapp));
  }

  // Must come before CreateRootObjects. That method and ClassExists call OpenInstanceDatabase
  // again and get this connection from the cache; in the other order each call would open the file
  // anew and start the next, without end.
  Connections.add(Qvapp, connection);
  CreateRootObjects(Qvapp);
  return connection;
}

bool AOObjectServer::EnsureInstanceDatabase(const std::string &Qvapp) {
  try {
    const std::string path = Files->NormalisePath(Qvapp) + "\\AppObj\\" + database_file;
    if (Files->FileExists(path)) return true;
    CopyBlankInstanceDatabase(path);
    // Looks for the file again because CopyBlankInstanceDatabase reports nothing: the user may
    // have declined, or an error was passed over there. A file that another server put there
    // meanwhile counts as success too.
    return Files->FileExists(path);
  } catch (const com::Error &) {
    return false;
  }
}

void AOObjectServer::CopyBlankInstanceDatabase(const std::string &target) {
  std::string blank = ReturnBlankInstanceFile();
  try {
    // The extension is compared in lower case, so "Blank.MDB" passes. A path that fails either
    // test leads to the question and the file dialog.
    if (!(Files->FileExists(blank) && com::LCase(Files->Extension(blank)) == "mdb")) {
      const int32_t answer = com::prompt::msgbox(library_text(1045), com::prompt::yes_no | com::prompt::icon_question);
      if (answer != com::prompt::yes) return;
      blank = Files->ChooseFile(blank_database_file, "MDB", std::string("Select ") + blank_database_file, 0, 0);
      if (blank.empty() || !Files->FileExists(blank)) return;
    }
    // Copied beside the target and moved into place only when no file is there: replacing a
    // database that another process has open would corrupt it, and a second server opening the
    // same new application meanwhile has made the file this one wanted.
    const std::string temporary = target + "." + Guids->NewGuid() + ".tmp";
    // The new GUID keeps two servers that prepare the same target from writing to one temporary
    // file. The name stays in the target's folder, so the later rename does not have to move data
    // between drives.
    Files->CopyFile(blank, temporary);
    try {
      Files->RenameFile(temporary, target);
    } catch (const com::Error &) {
      // Removes the leftover, then passes the error to the outer handler, which skips the saving
      // of the blank file's path below.
      Files->DeleteFile(temporary);
      throw;
    }
    // Reached once the copy is in place, so a file that could not be copied is not remembered. The
    // path may be one the user has just picked.
    InstanceFolder->get_Properties()->get_Item(com::Variant(blank_database_property))->put_Value(blank);
    InstanceFolder->Save(qv::machine_hive, node_classes_key);
  } catch (const com::Error &) {
  }
}

// Never returns null. If reading fails, the result holds the rows read up to then, which may be
// none; OpenInstanceDatabase then finds no version and refuses the database.
com::Ptr<AOProperties> AOObjectServer::ReturnSystemProperties(const ado::Connection &connection) {
  com::Ptr<AOProperties> properties = com::make<AOProperties>();
  try {
    ado::Recordset rows;
    rows.OpenTable("System", connection, ado::adOpenForwardOnly, ado::adLockReadOnly);
    for (; !rows.IsEOF(); rows.MoveNext()) {
      properties->Add(com::UCase(com::CStr(rows.Fields().Item("PropertyName").Value())),
                      com::CStr(rows.Fields().Item("PropertyValue").Value()));
    }
    rows.Close();
  } catch (const com::Error &) {
  }
  return properties;
}

// Adds the root rows that are missing: when two of the three exist, one row is written, and a
// later run writes none. An error ends the work quietly, and the database stays open for use.
void AOObjectServer::CreateRootObjects(const std::string &Qvapp) {
  try {
    std::optional<ado::Connection> connection = OpenInstanceDatabase(Qvapp);
    if (!connection) return;
    for (const char *id : root_rows) {
      if (ClassExists(Qvapp, id)) continue;
      ado::Recordset table;
      table.OpenTable("ClassDefinitions", *connection, ado::adOpenKeyset, ado::adLockPessimistic);
      table.AddNew();
      table.Fields().Item("ID").SetValue(com::Variant(id));
      table.Fields().Item("ObjectName").SetValue(com::Variant(id));
      table.Fields().Item("Description").SetValue(com::Variant(id));
      table.Fields().Item("ObjectType").SetValue(com::Variant(int32_t{0}));
      table.Fields().Item("DefaultNumberofInstances").SetValue(com::Variant(int32_t{1}));
      table.Update();
      table.Close();
    }
  } catch (const com::Error &) {
  }
}

// False means either that no row has this ID or that the lookup failed; the caller cannot tell
// which.
bool AOObjectServer::ClassExists(const std::string &Qvapp, const std::string &ID) {
  try {
    std::optional<ado::Connection> connection = OpenInstanceDatabase(Qvapp);
    if (!connection) return false;
    ado::Recordset rows;
    rows.Open("SELECT \"ID\" FROM \"ClassDefinitions\" WHERE \"ID\" = ?", *connection, ado::adOpenForwardOnly,
              ado::adLockReadOnly, {com::Variant(ID)});
    const bool found = !rows.IsEOF();
    rows.Close();
    return found;
  } catch (const com::Error &) {
    return false;
  }
}

}  // namespace templatelib
