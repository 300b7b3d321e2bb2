// The import dialog frmImportObjects as the template server uses it: a plain logic class that
// reads another application's instance database into its tree, is shown modally, stores what
// the user picks into the application, and is unloaded. The server makes one through the
// factory that the dialog's own code installs.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "ado/connection.h"
#include "com/unknown.h"

namespace templatelib {

class AOObjectServer;

class ImportObjectsDialog {
 public:
  virtual ~ImportObjectsDialog() = default;
  // The calling server, set before the dialog is loaded: every read of the application and
  // every write goes through it.
  virtual void SetAOServer(const com::Ptr<AOObjectServer> &server) = 0;
  // Reads the templates, variables and pages of the database behind connection (opened
  // read-only) into the tree; Qvapp is the application directory imported into. Errors end the
  // reading quietly.
  virtual void LoadDatabase(ado::Connection &connection, const std::string &Qvapp) = 0;
  // Shows the dialog; a modal show returns when it is hidden or closed.
  virtual void Show(int16_t modal) = 0;
  // Drops the dialog's window and tree.
  virtual void Unload() = 0;
};

using ImportObjectsDialogFactory = std::function<std::unique_ptr<ImportObjectsDialog>()>;

// Installs the factory of the dialog (an empty one removes it) and answers the one it replaces.
ImportObjectsDialogFactory SetImportObjectsDialogFactory(ImportObjectsDialogFactory factory);

// A new dialog from the installed factory; error 429 when none is installed.
std::unique_ptr<ImportObjectsDialog> NewImportObjectsDialog();

}  // namespace templatelib
