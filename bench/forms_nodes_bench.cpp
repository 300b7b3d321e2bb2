// The tree view's nodes: 10,000 Nodes.Add by key and 10,000 Item(key), on the model alone and
// with the tree's form shown offscreen, beside the same inserts and finds in an unordered_map.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>
#include <unordered_map>
#include <vector>

#include "forms/application.h"
#include "forms/form.h"
#include "forms/tree_view.h"
#include "ratio_reporter.h"

namespace {

constexpr int count = 10000;

const std::vector<std::string> &keys() {
  static const std::vector<std::string> made = [] {
    std::vector<std::string> list;
    // 7919 and 10,000 share no factor, so each number from 0 to 9,999 comes up exactly once, out
    // of order: node0, node7919, node5838, node3757. The largest product, 9,999 * 7919, is about
    // 79 million and fits an int.
    for (int index = 0; index < count; ++index) list.push_back("node" + std::to_string(index * 7919 % count));
    return list;
  }();
  return made;
}

class TreeForm final : public forms::Form {
 public:
  TreeForm() : Form("frmTree") {}
  forms::TreeView tree{*this, "tvwTree"};
};

// Adds each key with no relative node, and uses the key as the node's text as well. The tree must
// hold none of these keys yet.
void add_all(forms::TreeView &tree) {
  forms::Nodes &nodes = tree.get_Nodes();
  for (const std::string &key : keys()) nodes.Add(com::Variant::missing(), forms::tvw_last, key, key);
}

void BM_NodesAdd(benchmark::State &state, bool shown) {
  TreeForm form;
  if (shown) form.Show();
  for (auto _ : state) {
    // The tree outlives the pass, so it is emptied before the same keys are added again. The
    // clearing counts towards the measured time.
    form.tree.get_Nodes().Clear();
    add_all(form.tree);
    // The view follows once per pass of the event loop.
    forms::DoEvents();
  }
}
BENCHMARK_CAPTURE(BM_NodesAdd, model, false)->Name("BM_NodesAddModel")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_NodesAdd, shown, true)->Name("BM_NodesAddShown")->Unit(benchmark::kMillisecond);

void BM_NodesItem(benchmark::State &state, bool shown) {
  TreeForm form;
  if (shown) form.Show();
  add_all(form.tree);
  // Lets the view catch up with the 10,000 new nodes before timing starts, so that the loop
  // measures lookups only.
  forms::DoEvents();
  for (auto _ : state) {
    // A Variant is made from the key for each lookup, so its cost is part of the result.
    for (const std::string &key : keys()) benchmark::DoNotOptimize(&form.tree.get_Nodes().Item(com::Variant(key)));
  }
}
BENCHMARK_CAPTURE(BM_NodesItem, model, false)->Name("BM_NodesItemModel")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_NodesItem, shown, true)->Name("BM_NodesItemShown")->Unit(benchmark::kMillisecond);

void BM_MapInsert(benchmark::State &state) {
  for (auto _ : state) {
    // A new map for each pass, so its growth from empty and its destruction are both timed.
    std::unordered_map<std::string, std::string> map;
    // The key is stored as the value too, matching the nodes, whose text equals their key.
    for (const std::string &key : keys()) map.emplace(key, key);
    benchmark::DoNotOptimize(map);
  }
}
BENCHMARK(BM_MapInsert)->Unit(benchmark::kMillisecond);

void BM_MapFind(benchmark::State &state) {
  std::unordered_map<std::string, std::string> map;
  // Filled once outside the loop, as the tree is in BM_NodesItem, so only the finds are timed.
  for (const std::string &key : keys()) map.emplace(key, key);
  for (auto _ : state) {
    for (const std::string &key : keys()) benchmark::DoNotOptimize(map.find(key));
  }
}
BENCHMARK(BM_MapFind)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char **argv) {
  // The shown runs need a display: the offscreen one, unless one is there.
  if (!forms::has_display()) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  benchmark::Initialize(&argc, argv);
  // Each row names a tree benchmark and then the map benchmark it is measured against, by their
  // registered names; the model and shown variants share the same map run.
  RatioReporter reporter({
      {"10,000 Nodes.Add by key, model alone / unordered_map inserts", "BM_NodesAddModel", "BM_MapInsert"},
      {"10,000 Nodes.Add by key, shown offscreen / unordered_map inserts", "BM_NodesAddShown", "BM_MapInsert"},
      {"10,000 Nodes.Item(key), model alone / unordered_map finds", "BM_NodesItemModel", "BM_MapFind"},
      {"10,000 Nodes.Item(key), shown offscreen / unordered_map finds", "BM_NodesItemShown", "BM_MapFind"},
  });
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
