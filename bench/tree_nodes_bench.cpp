// The tree control's node model on a tree of 100 tables of 1,000 records below one
// application: adding the 100,100 nodes through the control beside Nodes.Add of the same keys,
// the application ancestor of every record, the record path of 10,000 records, a record path's
// nodes over 20 loaded copies of the application, and emptying a table of 20,000 records alone
// and in the full tree beside adding them. Prints the ratios.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "com/array.h"
#include "com/basic.h"
#include "com/registration.h"
#include "com/testing/com_environment.h"
#include "content/node_classes.h"
#include "ratio_reporter.h"
#include "settings/settings.h"
#include "test_tree.h"
#include "tree_site.h"

namespace {

using namespace qorvtree;

// 100 tables of 1,000 records make 100 + 100 x 1,000 = 100,100 nodes; the application and its
// ALARM node come on top.
constexpr int kTables = 100;
constexpr int kRecords = 1000;
constexpr int kLargeTable = 20000;
constexpr int kCopies = 20;
// Node keys start with this text, not with the application's directory, which build() passes
// separately as /apps/plant.
constexpr char kApplication[] = "/APPS/PLANT";

std::string table_key(int table) { return std::string(kApplication) + "/ALARM/T" + std::to_string(table); }
// A record's key extends its table's key: record_key(3, 7) is /APPS/PLANT/ALARM/T3!$ROW=7. The
// timed loops rebuild these strings, so their cost is part of the measured time.
std::string record_key(int table, int record) { return table_key(table) + "!$ROW=" + std::to_string(record); }

// A tree at run time in a private environment, its relay not registered.
struct Bench {
  Bench() {
    // The class key is removed before the tree is attached to its site, so the tree is never on
    // its site with that class registered.
    settings::Changes no_relay;
    no_relay.remove_key(com::classes_key("Sablecast.AOEventServer"));
    settings::apply(settings::Scope::machine, no_relay);
    site.attach(*tree);
  }
  ~Bench() {
    // The tree leaves its site while both still exist, ahead of the members' destruction; what the
    // release writes to the bag is discarded with it.
    host::PropertyBag dropped;
    site.release(*tree, dropped);
  }
  forms::Nodes &nodes() { return tree->tree_surface()->Tree.get_Nodes(); }
  // The parameters are ordered by how often callers need them, not as BuildNodeTag takes them:
  // item4 goes before item2, and item5 follows an empty argument. Check the positions in both
  // lists when adding one.
  com::Variant tag(const char *node_class, const std::string &item4 = "", const std::string &item5 = "",
                   const com::Variant &view = com::Variant::missing(), const std::string &item2 = "") {
    return tree->BuildNodeTag(tree->state().mNodeClasses->Item(node_class), true, item4, item2, "", item5, "", "", view);
  }
  forms::Node *add(const std::string &relative, const std::string &key, const com::Variant &node_tag) {
    return tree->AddNodeToTree(com::Variant(relative), com::Variant(forms::tvw_child), com::Variant(key),
                               com::Variant(key), node_tag);
  }
  // Adds the node under an empty relative, then registers it. Registration dereferences the
  // result, so the add must have returned a node; a key still in the tree from an earlier run has
  // to be cleared first.
  forms::Node *application(const std::string &key, const std::string &directory) {
    forms::Node *made = add("", key, tag(NC_APPLICATION, key, directory, com::Variant(qv::qtSharedOnly), "Qvapp"));
    tree->RegisterApplicationNode(*made);
    return made;
  }
  // The application with its tables and records, through the control.
  void build() {
    application(kApplication, "/apps/plant");
    add(kApplication, std::string(kApplication) + "/ALARM", tag(NC_TASK));
    // The two tags are built once and passed to all the adds below, so the measured time is that
    // of adding nodes, not of 100,100 calls of BuildNodeTag.
    const com::Variant table_tag = tag(NC_TABLE), record_tag = tag(NC_RECORD);
    // Parents go in before their children, because a child is added by naming its parent's key.
    for (int t = 0; t < kTables; ++t) {
      add(std::string(kApplication) + "/ALARM", table_key(t), table_tag);
      for (int r = 0; r < kRecords; ++r) add(table_key(t), record_key(t, r), record_tag);
    }
  }
  // The same keys through the tree view alone.
  void build_plain() {
    // Uses the same keys and the same parent for each node as build(), but no tags and only short
    // texts, so the ratio shows what the control adds to the bare insertion.
    forms::Nodes &all = nodes();
    all.Add(com::Variant::missing(), forms::tvw_last, kApplication, kApplication);
    all.Add(kApplication, forms::tvw_child, std::string(kApplication) + "/ALARM", "ALARM");
    for (int t = 0; t < kTables; ++t) {
      all.Add(std::string(kApplication) + "/ALARM", forms::tvw_child, table_key(t), "T");
      for (int r = 0; r < kRecords; ++r) all.Add(table_key(t), forms::tvw_child, record_key(t, r), "R");
    }
  }
  void clear() {
    // The collection counts from 1, and removing the first item moves the next into its place, so
    // the loop ends when none is left. Clearing the nodes alone would leave the applications of
    // the last benchmark loaded.
    com::Ptr<com::Collection> &loaded = tree->state().mLoadedApplications;
    while (loaded->get_Count() > 0) loaded->Remove(com::Variant(1));
    nodes().Clear();
  }

  // Members are built in this order and destroyed in reverse, so the environment exists before the
  // site and the tree and outlasts both.
  com::testing::ComEnvironment environment;
  treetest::TreeSite site;
  com::Ptr<treetest::TestTree> tree = com::make<treetest::TestTree>();
};

Bench &bench() {
  // Built on the first call and shared by the benchmarks of this program, so each one starts with
  // clear() instead of relying on what the previous one left.
  static Bench made;
  return made;
}

// The 100,100 nodes through the control, or their keys through the tree view alone.
void BM_Build(benchmark::State &state, bool through_control) {
  for (auto _ : state) {
    state.PauseTiming();
    // Emptied outside the timing before each pass, since the pass adds the same keys again and a
    // key can be in the tree only once.
    bench().clear();
    state.ResumeTiming();
    through_control ? bench().build() : bench().build_plain();
  }
}
// Name() replaces the captured name with the one that main() gives to the reporter; change both
// together.
BENCHMARK_CAPTURE(BM_Build, control, true)->Name("BM_AddNodeToTree")->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(BM_Build, plain, false)->Name("BM_NodesAdd")->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_FindParentNode(benchmark::State &state) {
  // The tree is filled once, before the timed loop, as the lookups leave it in place for the next
  // pass.
  bench().clear();
  bench().build();
  for (auto _ : state) {
    for (int t = 0; t < kTables; ++t) {
      for (int r = 0; r < kRecords; ++r) {
        benchmark::DoNotOptimize(bench().tree->FindParentNode(record_key(t, r), NC_APPLICATION));
      }
    }
  }
}
BENCHMARK(BM_FindParentNode)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ReturnPath(benchmark::State &state) {
  bench().clear();
  bench().build();
  for (auto _ : state) {
    // Only the first 10 tables are walked: 10 x 1,000 = 10,000 paths, a tenth of the records in
    // the tree.
    for (int t = 0; t < 10; ++t) {
      for (int r = 0; r < kRecords; ++r) benchmark::DoNotOptimize(bench().tree->ReturnPath(record_key(t, r)));
    }
  }
}
BENCHMARK(BM_ReturnPath)->Unit(benchmark::kMillisecond)->Iterations(3);

// 1,000 record paths, each shown in every copy.
void BM_FindRecordPathNodes(benchmark::State &state) {
  bench().clear();
  for (int copy = 0; copy < kCopies; ++copy) {
    // Copy 0 has the key /APPS/COPY0 and the directory /apps/plant, copy 1 has /APPS/COPY1 and
    // /APPS/Plant. The keys differ, while the directories differ in letter case alone.
    bench().application("/APPS/COPY" + std::to_string(copy), copy % 2 == 0 ? "/apps/plant" : "/APPS/Plant");
  }
  for (auto _ : state) {
    for (int r = 0; r < 1000; ++r) {
      // The path starts with the directory given to the copies, not with any node's key.
      benchmark::DoNotOptimize(
          bench().tree->FindRecordPathNodes("/apps/plant/ALARM/SHARED/ALMGRP!$ROW=" + std::to_string(r)));
    }
  }
}
BENCHMARK(BM_FindRecordPathNodes)->Unit(benchmark::kMillisecond)->Iterations(3);

// Emptying a table of 20,000 records, alone in the tree or beside the 100,100 nodes.
void BM_ClearChildNodes(benchmark::State &state, bool full_tree) {
  bench().clear();
  if (full_tree) bench().build();
  const std::string large = std::string(kApplication) + "/LARGE";
  // Added under an empty relative like the application itself, although its key starts with the
  // application's; so the table can be there without the application when full_tree is false.
  bench().add("", large, bench().tag(NC_TABLE));
  const com::Variant record_tag = bench().tag(NC_RECORD);
  for (auto _ : state) {
    state.PauseTiming();
    forms::Nodes &all = bench().nodes();
    // Each pass refills the table that the last one emptied, untimed and straight through the tree
    // view. This relies on ClearChildNodes leaving the table's own node in the tree, as the adds
    // name it as parent.
    for (int r = 0; r < kLargeTable; ++r) all.Add(large, forms::tvw_child, large + "!$ROW=" + std::to_string(r), "R");
    forms::Node *table = all.find(large);
    state.ResumeTiming();
    bench().tree->ClearChildNodes(table, false);
  }
}
BENCHMARK_CAPTURE(BM_ClearChildNodes, alone, false)->Name("BM_ClearChildNodesAlone")->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(BM_ClearChildNodes, full, true)->Name("BM_ClearChildNodesInFullTree")->Unit(benchmark::kMillisecond)->Iterations(3);

// Adding the same 20,000 records.
void BM_NodesAddLarge(benchmark::State &state) {
  bench().clear();
  const std::string large = std::string(kApplication) + "/LARGE";
  forms::Nodes &all = bench().nodes();
  for (auto _ : state) {
    state.PauseTiming();
    // Here only the nodes need clearing between passes: clear() has already emptied the loaded
    // applications, and this benchmark registers none.
    all.Clear();
    all.Add(com::Variant::missing(), forms::tvw_last, large, "LARGE");
    state.ResumeTiming();
    for (int r = 0; r < kLargeTable; ++r) all.Add(large, forms::tvw_child, large + "!$ROW=" + std::to_string(r), "R");
  }
}
BENCHMARK(BM_NodesAddLarge)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char **argv) {
  benchmark::Initialize(&argc, argv);
  // Each entry has a title and the names of the two benchmarks it compares. The ratios are of
  // whole passes, not of single items: 10,000 calls of ReturnPath stand against adding the full
  // tree.
  RatioReporter reporter({{"AddNodeToTree / Nodes.Add (100,100 nodes)", "BM_AddNodeToTree", "BM_NodesAdd"},
                          {"FindParentNode of 100,000 records / Nodes.Add", "BM_FindParentNode", "BM_NodesAdd"},
                          {"ReturnPath of 10,000 records / Nodes.Add", "BM_ReturnPath", "BM_NodesAdd"},
                          {"FindRecordPathNodes x1,000 over 20 copies / Nodes.Add", "BM_FindRecordPathNodes", "BM_NodesAdd"},
                          {"ClearChildNodes 20,000 alone / Nodes.Add of them", "BM_ClearChildNodesAlone", "BM_NodesAddLarge"},
                          {"ClearChildNodes 20,000 in the full tree / alone", "BM_ClearChildNodesInFullTree",
                           "BM_ClearChildNodesAlone"}});
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
