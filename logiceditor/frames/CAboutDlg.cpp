/*
 * Lays out a small fixed dialog and fills its labels. The constructor keeps the two directories,
 * design() sets the border and the places of the controls, and Form_Load() puts in the resource
 * texts and the directories as given.
 */
#include "CAboutDlg.h"

#include <utility>

#include "exprit_strings.h"

namespace exprit {

CAboutDlg::CAboutDlg(std::string install_dir, std::string app_dir)
    : Form("CAboutDlg"), install_dir_(std::move(install_dir)), app_dir_(std::move(app_dir)) {
  // Hiding leaves the object alive; its owner destroys it.
  cmdOK.Click = [this] { Hide(); };
}

void CAboutDlg::design() {
  BorderStyle = forms::border_fixed_dialog;
  MinButton = MaxButton = ShowInTaskbar = false;
  StartUpPosition = forms::start_centre_owner;
  // 6000 by 1980 is the inner area, so the borders are added. The right edges fall at 5760,
  // leaving the 240 that the left margin has.
  Move(0, 0, 6000 + border_width(), 1980 + border_height());
  lblVersion.Move(240, 180, 4200, 255);
  lblQorv.Move(240, 600, 720, 255);
  txtQorv.Move(1020, 600, 4740, 255);
  lblQvapp.Move(240, 960, 720, 255);
  txtQvapp.Move(1020, 960, 4740, 255);
  cmdOK.Move(4620, 1440, 1140, 375);
  set_default_button(&cmdOK);
  set_cancel_button(&cmdOK);
}

void CAboutDlg::Form_Load() {
  put_Caption(ExpritString(strings::about_title));
  lblVersion.put_Caption(ExpritString(strings::about_version));
  cmdOK.put_Caption(ExpritString(strings::ok));
  lblQorv.put_Caption(ExpritString(strings::qorv_label));
  lblQvapp.put_Caption(ExpritString(strings::qvapp_label));
  txtQorv.put_Caption(install_dir_);
  txtQvapp.put_Caption(app_dir_);
}

}  // namespace exprit
