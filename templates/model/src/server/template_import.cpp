// Importing templates from another application's instance database or an export file: the file
// is opened read-only and shown in the import dialog, which stores what the user picks.
#include <memory>
#include <string>

#include "com/error.h"
#include "forms/form.h"
#include "model/AOObjectServer.h"
#include "templatelib/import_dialog.h"
#include "templatelib/library_text.h"

namespace templatelib {

void AOObjectServer::ImportTemplateLib(const std::string &Qvapp, const std::string &DatabaseFilePath) {
  try {
    std::string path = DatabaseFilePath;
    if (!Files->FileExists(path)) path = Files->ChooseFile(path, "mdb", library_text(1106), ParentHWnd, 0);
    // The file comes from elsewhere and is only read: it is opened by its path alone,
    // read-only, and the database layer's defensive settings apply to it. A file that is no
    // database fails here, before the dialog.
    ado::Connection connection;
    connection.Open(path, ado::adModeRead);
    ShowImportDialog(Qvapp, connection);
    connection.Close();
  } catch (const com::Error &) {
  }
}

bool AOObjectServer::ShowImportDialog(const std::string &Qvapp, ado::Connection &connection) {
  std::unique_ptr<ImportObjectsDialog> dialog;
  try {
    dialog = NewImportObjectsDialog();
    dialog->SetAOServer(com::Ptr<AOObjectServer>(this));
    dialog->LoadDatabase(connection, Qvapp);
    dialog->Show(forms::vb_modal);
    dialog->Unload();
    return true;
  } catch (const com::Error &) {
    try {
      if (dialog) dialog->Unload();
    } catch (const com::Error &) {
    }
    return false;
  }
}

}  // namespace templatelib
