/*
 * Runs the editor as its own program: class entries first, then recent files and directories, then
 * the language data, and last a modal frame that holds the call until it closes. The only command
 * wired here is the About box.
 */
#include "stand_alone.h"

#include "CAboutDlg.h"
#include "CMLSAFrame.h"
#include "com/prompt.h"
#include "document_class.h"
#include "exprit_strings.h"
#include "frame_toolbars.h"

namespace exprit {

int32_t LoadLanguageData(CMLApp &app) {
  int32_t status = app.language_data().GatherData();
  // The second step works only after the first succeeded; a failure of either turns validation
  // off.
  if (status >= 0) status = app.GetHelperObjDataAgain();
  if (status < 0) {
    app.SetValidationEnabled(0);
    com::prompt::msgbox(ExpritString(strings::validation_data_failed), com::prompt::ok_only | com::prompt::icon_exclamation,
                        ExpritString(strings::exprit_caption));
  }
  return status;
}

int RunStandAlone(CMLApp &app, const CMLCommandLineInfo &command) {
  if (WriteDocumentClass() != settings::Status::ok) return 1;
  app.recent_files().Load();
  app.SetInstallDir(command.install_dir());
  app.SetAppDir(command.app_dir());
  // Both directories are needed. The status is not used, so the window opens even when loading
  // failed.
  if (!app.GetInstallDir().empty() && !app.GetAppDir().empty()) LoadLanguageData(app);

  CMLSAFrame frame;
  frame.SetDocumentTitle("Untitled");
  frame.command_enabled = [](int32_t id) { return id == commands::app_about; };
  // Capturing by reference works because the modal Show returns before frame goes out of scope.
  frame.on_command = [&](int32_t id) {
    if (id != commands::app_about) return;
    CAboutDlg about(app.GetInstallDir(), app.GetAppDir());
    about.Show(forms::vb_modal, &frame);
  };
  frame.Show(forms::vb_modal);
  app.recent_files().Save();
  return 0;
}

}  // namespace exprit
