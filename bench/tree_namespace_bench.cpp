// The tree's expansion of an installation of 1,000 applications: first while none has a stored
// view domain (the tree stores each, 1,000 commits), then in a second tree with the values
// present, beside binding each application and reading its three properties and its parent's
// server address directly. Prints the ratios.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <thread>

#include "com/registration.h"
#include "com/testing/com_environment.h"
#include "host/namespace.h"
#include "hosted_tree.h"
#include "ratio_reporter.h"
#include "settings/settings.h"
#include "tree_site.h"

namespace {

constexpr int kApplications = 1000;
const std::string kInstallation = "HALDREXNS://Plant/Inst";

std::string application_path(int i) { return kInstallation + "/App" + std::to_string(i); }

// A file changed in the last seconds is read afresh at every binding; each side starts on the
// settled file, as a workbench does.
void let_settle() { std::this_thread::sleep_for(std::chrono::milliseconds(2100)); }

struct Namespace {
  Namespace() {
    settings::Changes changes;
    changes.remove_key(com::classes_key("Sablecast.AOEventServer"));
    const std::string plant = std::string(host::namespace_key) + "\\HALDREXNS\\Plant";
    changes.set_value(plant, "@", "Workspace");
    changes.set_value(plant + "\\Inst", "@", "Qorv");
    changes.set_value(plant + "\\Inst", "QorvDir", "/qorv/d");
    changes.set_value(plant + "\\Inst", "ServerIP", "10.0.0.5");
    for (int i = 0; i < kApplications; ++i) {
      const std::string key = plant + "\\Inst\\App" + std::to_string(i);
      changes.set_value(key, "@", "Qvapp");
      changes.set_value(key, "QvappDir", "/apps/a" + std::to_string(i));
    }
    settings::apply(settings::Scope::machine, changes);
    let_settle();
  }
  com::testing::ComEnvironment environment;
};

Namespace &fixture() {
  static Namespace made;
  return made;
}

// A tree on its site showing the installation, expanded once per run.
void expand_installation(benchmark::State &state) {
  for (auto _ : state) {
    state.PauseTiming();
    treetest::TreeSite site;
    com::Ptr<treetest::HostedTree> tree = com::make<treetest::HostedTree>();
    site.attach(*tree);
    std::string no_parent;
    tree->LoadADsPath(kInstallation, no_parent);
    forms::Node *installation = tree->tree_surface()->Tree.get_Nodes().find(kInstallation);
    state.ResumeTiming();
    tree->ExpandADsNode(*installation);
    state.PauseTiming();
    if (installation->Children() != kApplications) state.SkipWithError("not every application was added");
    host::PropertyBag dropped;
    site.release(*tree, dropped);
    state.ResumeTiming();
  }
}

void BM_ExpandStoringViews(benchmark::State &state) {
  fixture();
  expand_installation(state);
}
BENCHMARK(BM_ExpandStoringViews)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_ExpandWithViews(benchmark::State &state) {
  fixture();
  let_settle();
  expand_installation(state);
}
BENCHMARK(BM_ExpandWithViews)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_DirectReads(benchmark::State &state) {
  fixture();
  for (auto _ : state) {
    for (int i = 0; i < kApplications; ++i) {
      com::Ptr<qv::IADs> application = host::bind_object(application_path(i));
      for (const char *name : {"QvappDir", "TreeDomainView", "DisplayName"}) {
        benchmark::DoNotOptimize(application->Get(name));
      }
      benchmark::DoNotOptimize(host::bind_object(application->get_Parent())->Get("ServerIP"));
    }
  }
}
BENCHMARK(BM_DirectReads)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char **argv) {
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter({{"ExpandADsNode of 1,000 applications storing their views / direct reads",
                           "BM_ExpandStoringViews", "BM_DirectReads"},
                          {"ExpandADsNode of 1,000 applications with their views / direct reads",
                           "BM_ExpandWithViews", "BM_DirectReads"}});
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
