// The instance folder of an application of 300 instantiated objects, one of them with 200
// instances: the tree's template server in its process, the configuration database server and
// the application-object hub in processes of their own. Filling the folder beside the server's
// ReturnIChildren of the same container alone, and the nodes of the 200 instances beside the
// server's GetIObject with its instances alone. Prints the ratios.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "bench_files.h"
#include "com/basic.h"
#include "com/testing/com_environment.h"
#include "content/node_classes.h"
#include "ratio_reporter.h"
#include "test_tree.h"
#include "tree_site.h"

namespace {

// Compares what the tree adds on top of the template server: each pair of benchmarks makes the
// same server request, once with tree nodes built from the answer and once with the items merely
// read. All four share one fixture, which sets up the tree and creates the objects through the
// tree's server. They depend on their order, since the object benchmarks look up a node that the
// folder benchmark puts in the tree.
constexpr int32_t kObjects = 300, kInstances = 200;

struct Application {
  Application() {
    namespace fs = std::filesystem;
    fs::copy(QV_SAMPLES_DIR "/install", install, fs::copy_options::recursive);
    fs::copy(QV_SAMPLES_DIR "/app", app, fs::copy_options::recursive);
    ::setenv("QORV", install.c_str(), 1);
    site.attach(*tree);
    auto &state = tree->state();
    com::Variant tag = tree->BuildNodeTag(state.mNodeClasses->Item(qorvtree::NC_APPLICATION), true, app, "Qvapp", "",
                                          app, "", app, com::Variant(0));
    // The folder node names APP as its parent, so the application's node has to be in the tree
    // first.
    tree->AddNodeToTree(com::Variant(""), com::Variant(forms::tvw_child), com::Variant("APP"), com::Variant(app), tag);
    tree->AddNodeToTree(com::Variant("APP"), com::Variant(forms::tvw_child), com::Variant(folder),
                        com::Variant("Instances"),
                        tree->BuildNodeTag(state.mNodeClasses->Item(qorvtree::NC_AOINSTANCE_FOLDER), false, "", "", "",
                                           "", "", ""),
                        com::Variant::missing(), com::Variant::missing(), true);
    tree->ExpandAOInstanceFolder(folder);  // makes the tree's template server
    // The objects are created through the tree's own server, so the benchmarks ask the same one
    // the tree uses.
    server = state.mAOServer;
    bench_require(server != nullptr);
    // The loop makes Pump1 to Pump299 with one instance each, and Tank is the 300th object.
    for (int32_t i = 1; i < kObjects; ++i) make_object("Pump" + std::to_string(i), 1);
    make_object("Tank", kInstances);
  }
  // A template of its own for each object: a second creation of a template adds to its object.
  void make_object(const std::string &name, int32_t instances) {
    std::string description, parent;
    com::Ptr<qv::IAOObject> made = server->Create(app, name, "", 2, com::Variant(1), "B" + name,
                                                  description, "", "", "", "", "", 0, 1);
    // CreateIObject is given the template's name and not the object made above, so the template is
    // stored first.
    server->UpdateObject(made);
    bool feedback = false;
    bench_require(!server->CreateIObject(app, name, "", com::Variant(instances), parent, feedback).empty());
  }
  // The Tank's object node, after a filling of the folder.
  forms::Node *tank() {
    // Follows the sibling links and compares the identifier in each node's tag. The constructor
    // expanded the folder before any object existed, so BM_ExpandInstanceFolder has to run before
    // this.
    for (forms::Node *child = nodes().find(folder)->Child(); child != nullptr; child = child->Next()) {
      if (tree->TagItem(*child, qorvtree::tag_identifier) == "Tank") return child;
    }
    std::abort();
  }
  forms::Nodes &nodes() { return tree->tree_surface()->Tree.get_Nodes(); }

  // Members are made in this order: the environment before the tree's COM object, and dir before
  // install and app, which are built from it.
  com::testing::ComEnvironment environment;
  const std::string dir = bench_fresh_dir(), install = dir + "/install", app = dir + "/app";
  const std::string folder = "APP||AObjectInstancesRoot||1";
  treetest::TreeSite site;
  com::Ptr<treetest::TestTree> tree = com::make<treetest::TestTree>();
  com::Ptr<qv::IAOServer> server;
};

Application &fixture() {
  // Never deleted, so the servers and the environment aren't torn down by static destruction after
  // main.
  static Application *made = new Application;
  return *made;
}

void BM_ExpandInstanceFolder(benchmark::State &state) {
  Application &a = fixture();
  for (auto _ : state) {
    state.PauseTiming();
    // Emptied with the clock stopped, so that each pass times a fill from nothing; the count after
    // the loop would also show nodes left over from an earlier pass.
    a.tree->ClearChildNodes(a.nodes().find(a.folder), true);
    state.ResumeTiming();
    a.tree->ExpandAOInstanceFolder(a.folder);
  }
  bench_require(a.nodes().find(a.folder)->Children() == kObjects);
}
BENCHMARK(BM_ExpandInstanceFolder)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_ReturnIChildren(benchmark::State &state) {
  Application &a = fixture();
  for (auto _ : state) {
    com::Ptr<qv::IAOIObjects> objects = a.server->ReturnIChildren(a.app, qorvtree::ao_instances_root, 1);
    for (int32_t i = 1; i <= objects->get_Count(); ++i) benchmark::DoNotOptimize(objects->get_Item(com::Variant(i)));
  }
}
BENCHMARK(BM_ReturnIChildren)->Unit(benchmark::kMillisecond)->Iterations(5);

// What opening the object does: its instances asked with their data, one node each.
void BM_InstanceNodes(benchmark::State &state) {
  Application &a = fixture();
  forms::Node *tank = a.tank();
  const std::string key = tank->get_Key();
  com::Ptr<forms::INode> shown = forms::node_object(tank);
  std::string member;
  const std::string id = a.tree->ReturnAOKey(shown, "", member);
  for (auto _ : state) {
    state.PauseTiming();
    // Only the children go; the tank node stays, and with it the pointer and key taken before the
    // loop.
    a.tree->ClearChildNodes(tank, false);
    state.ResumeTiming();
    // Asks for the instances without variables or items, the same request as in BM_GetIObject, so
    // that the ratio shows the cost of the nodes.
    bool instances = true, variables = false, items = false;
    com::Ptr<qv::IAOIObject> object = a.server->GetIObject(a.app, id, "", "", 0, instances, variables, items);
    com::Ptr<qv::IAOInstances> list = object->get_Instances();
    for (int32_t i = 1; i <= list->get_Count(); ++i) a.tree->AddAOInstanceNodes(key, list->get_Item(com::Variant(i)), object);
  }
  bench_require(tank->Children() == kInstances);
}
BENCHMARK(BM_InstanceNodes)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_GetIObject(benchmark::State &state) {
  Application &a = fixture();
  com::Ptr<forms::INode> shown = forms::node_object(a.tank());
  std::string member;
  const std::string id = a.tree->ReturnAOKey(shown, "", member);
  for (auto _ : state) {
    bool instances = true, variables = false, items = false;
    com::Ptr<qv::IAOIObject> object = a.server->GetIObject(a.app, id, "", "", 0, instances, variables, items);
    com::Ptr<qv::IAOInstances> list = object->get_Instances();
    for (int32_t i = 1; i <= list->get_Count(); ++i) benchmark::DoNotOptimize(list->get_Item(com::Variant(i)));
  }
}
BENCHMARK(BM_GetIObject)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

int main(int argc, char **argv) {
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter({{"ExpandAOInstanceFolder of 300 objects / ReturnIChildren alone", "BM_ExpandInstanceFolder",
                           "BM_ReturnIChildren"},
                          {"Nodes of 200 instances / GetIObject with its instances alone", "BM_InstanceNodes",
                           "BM_GetIObject"}});
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  // The install and app copies both lie inside dir, so this one call removes them.
  std::filesystem::remove_all(fixture().dir);
  return 0;
}
