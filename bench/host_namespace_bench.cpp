// Binding every object of a namespace container of 1,000 and of 10,000 objects and reading two
// properties of each, beside opening the same settings keys and reading the same two values.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "host/namespace.h"
#include "ratio_reporter.h"
#include "settings/settings.h"
#include "temp_dir.h"

namespace {

// Writes one settings file with count objects below a common container, then waits for it to
// settle. paths[i] and keys[i] name the same object, once as a namespace path and once as a
// settings key, so both benchmarks visit the same objects in the same order.
struct Container {
  TempDir dir;
  std::vector<std::string> paths, keys;

  explicit Container(int count) {
    const std::string container = std::string(host::namespace_key) + "\\HALDREXNS\\Plant";
    std::string text = "[" + container + "]\n@=Workspace\n";
    for (int i = 0; i < count; ++i) {
      const std::string name = "App" + std::to_string(i);
      keys.push_back(container + "\\" + name);
      paths.push_back("HALDREXNS://Plant/" + name);
      // Each object gets a section of its own with a default value and the two values read later.
      // i % 7 cycles through seven host names, so App8 gets host1.
      text += "\n[" + keys.back() + "]\n@=Qvapp\nQvappDir=/apps/" + name + "\nServerIP=host" + std::to_string(i % 7) + "\n";
    }
    dir.write("machine.ini", text);
    // The last argument lets this replace the directory set by an earlier container.
    setenv("QV_SETTINGS_DIR", dir.path().c_str(), 1);
    // A file changed in the last seconds is read afresh at every reading; both sides read the
    // settled file, as a workbench does.
    std::this_thread::sleep_for(std::chrono::milliseconds(2100));
  }
};

template <int Count>
void BM_BindObjects(benchmark::State &state) {
  // Built ahead of the loop, so writing the file and the wait of over two seconds stay out of the
  // timing.
  Container container(Count);
  for (auto _ : state) {
    for (const std::string &path : container.paths) {
      com::Ptr<qv::IADs> object = host::bind_object(path);
      benchmark::DoNotOptimize(object->Get("QvappDir"));
      benchmark::DoNotOptimize(object->Get("ServerIP"));
    }
  }
  // Counts objects, not property reads: a pass over 1,000 objects adds 1,000 items though it makes
  // 2,000 Get calls.
  state.SetItemsProcessed(state.iterations() * Count);
}

template <int Count>
void BM_OpenKeys(benchmark::State &state) {
  Container container(Count);
  for (auto _ : state) {
    for (const std::string &path : container.keys) {
      settings::Key key;
      if (settings::open_key(settings::Scope::machine, path, key) != settings::Status::ok) {
        state.SkipWithError("a key is missing");
        // SkipWithError does not leave the function; the return ends both loops at the first key
        // that does not open.
        return;
      }
      benchmark::DoNotOptimize(key.value("QvappDir"));
      benchmark::DoNotOptimize(key.value("ServerIP"));
    }
  }
  state.SetItemsProcessed(state.iterations() * Count);
}

// The names set here are the ones main() hands to the reporter for its pairs.
BENCHMARK(BM_BindObjects<1000>)->Name("BM_BindObjects1000")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenKeys<1000>)->Name("BM_OpenKeys1000")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BindObjects<10000>)->Name("BM_BindObjects10000")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenKeys<10000>)->Name("BM_OpenKeys10000")->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char **argv) {
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter({{"binding 1,000 objects / opening their keys", "BM_BindObjects1000", "BM_OpenKeys1000"},
                          {"binding 10,000 objects / opening their keys", "BM_BindObjects10000", "BM_OpenKeys10000"}});
  benchmark::RunSpecifiedBenchmarks(&reporter);
  return 0;
}
