// formsdemo [--cells [--drop-down]] [--screenshot FILE]: shows the demonstration form, or with
// --cells the cell grid's (--drop-down opens a cell's list); with --screenshot, writes a PNG of
// it once shown and ends.
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "com/error.h"
#include "cells_form.h"
#include "demo_form.h"
#include "forms/application.h"

// Answers 0 on success, 1 when the picture cannot be written or a com::Error is raised, and 2 for
// wrong arguments.
int main(int argc, char **argv) {
  const char *screenshot = nullptr;
  bool cells = false, drop_down = false, usage = false;
  // Stops at the first argument it does not know; a --screenshot with no file after it counts as
  // one.
  for (int arg = 1; arg < argc && !usage; ++arg) {
    if (std::strcmp(argv[arg], "--cells") == 0) cells = true;
    else if (std::strcmp(argv[arg], "--drop-down") == 0) drop_down = true;
    else if (std::strcmp(argv[arg], "--screenshot") == 0 && arg + 1 < argc) screenshot = argv[++arg];
    else usage = true;
  }
  if (usage || (drop_down && !cells)) {
    std::fprintf(stderr, "usage: formsdemo [--cells [--drop-down]] [--screenshot FILE]\n");
    return 2;
  }
  // Found from the executable's own path, so the pictures load whatever the working directory is.
  std::string icons = (std::filesystem::read_symlink("/proc/self/exe").parent_path() / "icons").string();
  try {
    formsdemo::DemoForm demo(icons);
    formsdemo::CellsForm cells_form;
    forms::Form &form = cells ? static_cast<forms::Form &>(cells_form) : demo;
    // Must come before the first Show, which makes the UI and so fixes the Qt platform. Without a
    // display, a screenshot is then drawn offscreen.
    if (screenshot != nullptr && !forms::has_display()) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    if (drop_down) {
      // Shown first, so that the grid has its columns and lines when the cell's editor opens.
      form.Show();
      cells_form.open_drop_down();
    }
    if (screenshot == nullptr) {
      form.Show(forms::vb_modal);
      return 0;
    }
    form.Show();
    if (!forms::save_picture(form, screenshot)) {
      std::fprintf(stderr, "formsdemo: cannot write %s\n", screenshot);
      return 1;
    }
    return 0;
  } catch (const com::Error &error) {
    std::fprintf(stderr, "formsdemo: %s\n", error.description().c_str());
    return 1;
  }
}
