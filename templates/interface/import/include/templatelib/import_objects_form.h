// The import dialog's own code: installs frmImportObjects as the dialog the template server
// makes (templatelib/import_dialog.h).
#pragma once

namespace templatelib {

void InstallImportObjectsDialog();

}  // namespace templatelib
