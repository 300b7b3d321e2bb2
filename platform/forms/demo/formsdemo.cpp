// formsdemo [--screenshot FILE]: shows the demonstration form; with --screenshot, writes a PNG
// of it once shown and ends.
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "com/error.h"
#include "demo_form.h"
#include "forms/application.h"

int main(int argc, char **argv) {
  const char *screenshot = nullptr;
  if (argc == 3 && std::strcmp(argv[1], "--screenshot") == 0) {
    screenshot = argv[2];
  } else if (argc != 1) {
    std::fprintf(stderr, "usage: formsdemo [--screenshot FILE]\n");
    return 2;
  }
  std::string icons = (std::filesystem::read_symlink("/proc/self/exe").parent_path() / "icons").string();
  try {
    formsdemo::DemoForm form(icons);
    if (screenshot == nullptr) {
      form.Show(forms::vb_modal);
      return 0;
    }
    if (!forms::has_display()) setenv("QT_QPA_PLATFORM", "offscreen", 1);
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
