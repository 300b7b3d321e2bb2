// qvworkbench: the configuration workbench. The namespace pane (the tree control) shows the
// host's namespace from --path (default "HALDREXNS://"); QORV and QVAPP of the environment reach
// it as its properties.
//
//   qvworkbench [--path <namespace path>] [--snapshot <dir>]
//
// --snapshot shows the window, lets the pending events run, prints the namespace as the
// workbench sees it and, under "Pane:", the nodes its pane shows, and writes <dir>/workbench.png.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include <QApplication>

#include "com/basic.h"
#include "com/error.h"
#include "com/late_binding.h"
#include "forms/application.h"
#include "host/namespace.h"
#include "host/workbench.h"
#include "settings/settings.h"
#include "workbench_window.h"

namespace {

std::string environment(const char *name) {
  const char *value = std::getenv(name);
  return value != nullptr ? value : "";
}

int usage() {
  std::fprintf(stderr, "usage: qvworkbench [--path <namespace path>] [--snapshot <dir>]\n");
  return 2;
}

bool is_node(const com::Variant &value) { return value.is_object() && value.object(); }

// The nodes of the pane's control, depth first, two blanks a level: text and " [" key "]";
// nothing when the control answers no Nodes.
void print_pane(const host::Workbench &workbench) {
  std::printf("Pane:\n");
  if (workbench.pane() == nullptr || !workbench.pane()->object()) return;
  try {
    com::Variant nodes = com::get(com::Variant(workbench.pane()->object()), "Nodes");
    if (com::CLng(com::get(nodes, "Count")) == 0) return;
    com::Variant first = com::get(nodes, "Item", com::Variant(int32_t{1}));
    for (com::Variant up = com::get(first, "Parent"); is_node(up); up = com::get(up, "Parent")) first = up;
    std::function<void(com::Variant, int)> print_from = [&](com::Variant node, int depth) {
      for (; is_node(node); node = com::get(node, "Next")) {
        std::printf("%s%s [%s]\n", std::string(static_cast<size_t>(depth) * 2, ' ').c_str(),
                    com::CStr(com::get(node, "Text")).c_str(), com::CStr(com::get(node, "Key")).c_str());
        print_from(com::get(node, "Child"), depth + 1);
      }
    };
    print_from(com::get(first, "FirstSibling"), 0);
  } catch (const com::Error &) {
    // a pane without nodes
  }
}

int snapshot(const host::Workbench &workbench, host::ui::WorkbenchWindow &window, const std::string &directory) {
  for (int round = 0; round < 5; ++round) forms::DoEvents();
  const std::string file = settings::scope_file(settings::Scope::machine);
  std::printf("Namespace: %s\n", file.c_str());
  try {
    std::fputs(host::listing().c_str(), stdout);
  } catch (const com::Error &error) {
    std::fprintf(stderr, "qvworkbench: %s\n", error.description().c_str());
    return 1;
  }
  print_pane(workbench);
  std::error_code made;
  std::filesystem::create_directories(directory, made);
  const std::string picture = (std::filesystem::absolute(directory) / "workbench.png").string();
  if (!window.grab().save(QString::fromStdString(picture), "PNG")) {
    std::fprintf(stderr, "qvworkbench: cannot write %s\n", picture.c_str());
    return 1;
  }
  std::printf("Picture of the window: %s\n", picture.c_str());
  return 0;
}

}  // namespace

int main(int argc, char **argv) {
  host::Workbench::Options options{std::string(host::default_root), environment("QORV"), environment("QVAPP")};
  std::string snapshot_dir;
  bool snapshot_wanted = false;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (arg == "--path" && i + 1 < argc) {
      options.ads_path = argv[++i];
    } else if (arg == "--snapshot" && i + 1 < argc) {
      snapshot_dir = argv[++i];
      snapshot_wanted = true;
    } else {
      return usage();
    }
  }
  if (!forms::has_display() || (!snapshot_wanted && environment("QT_QPA_PLATFORM") == "offscreen")) {
    std::fprintf(stderr, "qvworkbench needs a display (or --snapshot with QT_QPA_PLATFORM=offscreen)\n");
    return 1;
  }
  if (snapshot_wanted) {
    settings::Key key;
    if (settings::open_key(settings::Scope::machine, host::namespace_key, key) == settings::Status::missing) {
      std::vector<std::string> below;
      settings::subkeys(settings::Scope::machine, host::namespace_key, below);
      if (below.empty()) {
        std::printf("No namespace in %s\n", settings::scope_file(settings::Scope::machine).c_str());
        return 1;
      }
    }
  }
  forms::ensure_application();
  int result = 0;
  {
    host::Workbench workbench(options);
    host::ui::WorkbenchWindow window(workbench);
    window.show();
    window.start();
    if (snapshot_wanted) {
      result = snapshot(workbench, window, snapshot_dir);
      window.close();
    } else {
      result = QApplication::exec();
    }
  }
  return result;
}
