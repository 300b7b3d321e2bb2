// The tree's listing of the tasks of an application whose installation has 40 task definitions
// (copies of the sample's under other names), beside the same walk made directly on the tree's
// server process: the session's AC count, then per AC its pointer, title, command line and file
// name. Prints the ratio.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include "com/basic.h"
#include "com/late_binding.h"
#include "com/testing/com_environment.h"
#include "ratio_reporter.h"
#include "temp_dir.h"
#include "test_tree.h"
#include "tree_site.h"

namespace {

constexpr int kCopies = 10;  // of each of the sample's four tasks
const char *const kSampleTasks[] = {"alarm", "logging", "scaling", "mathlogic"};

std::string read(const std::string &path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

// The sample's installation and application, the installation's four tasks each copied ten
// times under names of their own, and a tree that loaded the application through its server
// process.
struct Installation {
  Installation() {
    namespace fs = std::filesystem;
    fs::copy(QV_SAMPLES_DIR "/install", install, fs::copy_options::recursive);
    fs::copy(QV_SAMPLES_DIR "/app", app, fs::copy_options::recursive);
    const std::string sample_map = read(install + "/ac/ac2ct.map");
    std::ofstream map(install + "/ac/ac2ct.map", std::ios::app);
    for (const char *task : kSampleTasks) {
      const std::string definition = read(install + "/ac/" + task + ".ac"), file = std::string(task) + ".ac";
      const size_t begin = sample_map.find("AC \"" + file + "\"");
      const std::string entry = sample_map.substr(begin, sample_map.find("END", begin) + 3 - begin);
      for (int i = 0; i < kCopies; ++i) {
        const std::string name = std::string(task) + "_" + std::to_string(i), upper = com::UCase(name);
        auto renamed = [&](const std::string &text, const std::string &word) {
          std::string with_name =
              std::regex_replace(text, std::regex(word + " \"" + com::UCase(task) + "\""), word + " \"" + upper + "\"");
          return std::regex_replace(with_name, std::regex("AC \"" + file + "\""), "AC \"" + name + ".ac\"");
        };
        std::ofstream(install + "/ac/" + name + ".ac", std::ios::binary) << renamed(definition, "task");
        map << "\n" << renamed(entry, "TASK") << "\n";
      }
    }
    map.close();
    setenv("QORV", install.c_str(), 1);
    site.attach(*tree);
    bool groups_off = false;
    tree->put_UseTaskGroups(groups_off);
    std::string qorv = install, top;
    tree->put_Qorv(qorv);
    com::Variant application(app), name = com::Variant::missing();
    tree->LoadQvappTree(application, top, name, "", "");
    node = tree->tree_surface()->Tree.get_Nodes().find(com::UCase(app));
  }

  com::testing::ComEnvironment environment;
  TempDir dir;
  const std::string install = dir.path() + "/install", app = dir.path() + "/app";
  com::Ptr<treetest::TestTree> tree = com::make<treetest::TestTree>();
  treetest::TreeSite site;
  forms::Node *node = nullptr;
};

Installation &fixture() {
  static Installation made;
  return made;
}

void BM_LoadTasks(benchmark::State &state) {
  Installation &installation = fixture();
  for (auto _ : state) {
    state.PauseTiming();
    installation.tree->ClearChildNodes(installation.node, false);
    state.ResumeTiming();
    installation.tree->LoadTasks(installation.node);
  }
  // The four sample tasks and their 40 copies.
  if (installation.node->Children() != 4 + 4 * kCopies) state.SkipWithError("not every task was listed");
}
BENCHMARK(BM_LoadTasks)->Unit(benchmark::kMillisecond);

void BM_DirectWalk(benchmark::State &state) {
  Installation &installation = fixture();
  qorvtree::TreeMembers &members = installation.tree->state();
  for (auto _ : state) {
    int32_t session = members.mQorvObj->get_GetSession();
    const int32_t count = com::CLng(com::call(members.mTableAccess, "SessNumAc", com::Variant::ref(session)));
    for (int32_t i = 0; i < count; ++i) {
      bool force_refresh = false;
      int32_t ac = members.mQorvObj->GetACPointer(com::Variant::missing(), com::Variant(i), force_refresh);
      for (const char *member : {"AcGetTitle", "AcGetExecstr", "AcGetFilename"}) {
        benchmark::DoNotOptimize(com::call(members.mTableAccess, member, com::Variant::ref(ac)));
      }
    }
  }
}
BENCHMARK(BM_DirectWalk)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char **argv) {
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter(
      {{"LoadTasks over 44 ACs / the same walk made directly", "BM_LoadTasks", "BM_DirectWalk"}});
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
