// exprit_pictures <directory> <installation> <application>: the editor's two frames and its
// About box shown on the display, a PNG picture of each written into the directory, each path
// printed. The window for the host shows a button's prompt and a caret position. Ends 1
// without a display, 2 for a wrong command line.
#include <cstdio>
#include <string>

#include "CAboutDlg.h"
#include "CMLIPFrame.h"
#include "CMLSAFrame.h"
#include "com/apartment.h"
#include "forms/application.h"

namespace {

bool picture(forms::Form &form, const std::string &path) {
  forms::DoEvents();
  bool saved = forms::save_picture(form, path);
  std::puts(path.c_str());
  return saved;
}

}  // namespace

int main(int argc, char **argv) {
  if (argc != 4) {
    std::fputs("usage: exprit_pictures <directory> <installation> <application>\n", stderr);
    return 2;
  }
  const std::string directory = argv[1];
  com::ApartmentScope apartment;
  if (!forms::ensure_application()) {
    std::fputs("exprit_pictures: no display\n", stderr);
    return 1;
  }
  bool saved = true;
  exprit::CMLSAFrame stand_alone;
  stand_alone.SetDocumentTitle("Untitled");
  stand_alone.command_enabled = [](int32_t command) { return command == 57664; };
  stand_alone.Show();
  stand_alone.idle();
  saved &= picture(stand_alone, directory + "/exprit-standalone.png");
  stand_alone.Hide();

  exprit::CMLIPFrame plug_in;
  plug_in.SetDocumentTitle("pump.prg", 1);
  plug_in.command_enabled = [](int32_t) { return true; };
  plug_in.active_caret = [] { return exprit::CaretPosition{2, 4}; };
  plug_in.Show();
  plug_in.idle();
  plug_in.toolbar().user_hover_button(16);
  saved &= picture(plug_in, directory + "/exprit-plugin.png");
  plug_in.Hide();

  exprit::CAboutDlg about(argv[2], argv[3]);
  about.Show();
  saved &= picture(about, directory + "/exprit-about.png");
  about.Hide();
  return saved ? 0 : 1;
}
