/*
 * Keeps the dialog factory in a single static slot that starts empty, so one must be installed
 * before a dialog is asked for; asking without it raises an error.
 */
#include "templatelib/import_dialog.h"

#include <utility>

#include "com/error.h"

namespace templatelib {
namespace {

ImportObjectsDialogFactory &installed() {
  static ImportObjectsDialogFactory factory;
  return factory;
}

}  // namespace

ImportObjectsDialogFactory SetImportObjectsDialogFactory(ImportObjectsDialogFactory factory) {
  return std::exchange(installed(), std::move(factory));
}

std::unique_ptr<ImportObjectsDialog> NewImportObjectsDialog() {
  if (!installed()) com::raise(com::err::cannot_create, "frmImportObjects");
  return installed()();
}

}  // namespace templatelib
