// Names of instances on a generation tree: for instances 1 to 1,000 of a pump two levels below
// the root, its evaluated key {Area}_{Tag}{InstanceNumber}, its instance path key and its
// qualified name. Beside each, a plain build of the same texts with std::string.
#include <benchmark/benchmark.h>

#include <string>

#include "com/create.h"
#include "com/testing/com_environment.h"
#include "instances/AOIObject.h"
#include "interfaces/template_data.h"
#include "model/AOObject.h"
#include "ratio_reporter.h"
#include "templatelib/ao_constants.h"

namespace {

// Builds a small tree of instances, has its pump produce three names for each instance number, and
// times a string-only build of the same three texts as the yardstick. The number set with
// put_Instance is what changes from one pass to the next; the templates and variables stay as the
// Tree constructor left them.
constexpr int32_t kInstances = 1000;

struct Tree {
  com::Ptr<templatelib::AOIObject> root, station, pump;

  Tree() {
    auto make_template = [](const std::string &name, int32_t type) {
      com::Ptr<templatelib::AOObject> made = com::make<templatelib::AOObject>();
      made->put_ClassName(name);
      made->put_ID("{" + name + "}");
      made->put_ObjectType(type);
      made->put_InstanceBaseName(name);
      return made;
    };
    auto source = com::create<qv::ITemplateReplication>("QorvCDBObjects.cTemplateReplication");
    root = com::make<templatelib::AOIObject>();
    root->putref_AppObject(make_template(templatelib::template_root, qv::AOGroup));
    com::Ptr<templatelib::AOObject> station_template = make_template("Station", qv::AOApplicationObject);
    station_template->put_InstanceKey("S{InstanceNumber}");
    station = root->AddChild(station_template, nullptr, com::Variant("station id"));
    // Area belongs to the station and Tag to the pump, so the pump's key needs a value from its
    // parent level as well as one of its own.
    station->get_Variables()->Add("Area", com::Variant("{Area}"), com::Variant("North"), source, nullptr, "");
    com::Ptr<templatelib::AOObject> pump_template = make_template("Pump", qv::AOQorvRecord);
    pump_template->put_InstanceKey("{Area}_{Tag}{InstanceNumber}");
    pump = station->AddChild(pump_template, nullptr, com::Variant("pump id"));
    pump->get_Variables()->Add("Tag", com::Variant("{Tag}"), com::Variant("P"), source, nullptr, "");
  }
  ~Tree() { root->ReleaseTree(); }
};

void replace(std::string &text, const std::string &reference, const std::string &value) {
  // The search resumes behind the inserted value, so a value that contains the reference isn't
  // replaced again and the loop ends. The reference must not be empty, since an empty one is found
  // at every position.
  for (size_t at = text.find(reference); at != std::string::npos; at = text.find(reference, at + value.size())) {
    text.replace(at, reference.size(), value);
  }
}

// Replaces one reference at a time: for instance 7 the key goes through
// North_{Tag}{InstanceNumber} and North_P{InstanceNumber} to North_P7.
std::string plain_key(int32_t instance) {
  std::string key = "{Area}_{Tag}{InstanceNumber}";
  replace(key, "{Area}", "North");
  replace(key, "{Tag}", "P");
  replace(key, "{InstanceNumber}", std::to_string(instance));
  return key;
}

void BM_TreeNames(benchmark::State &state) {
  Tree tree;
  for (auto _ : state) {
    for (int32_t i = 1; i <= kInstances; ++i) {
      // Set before the three calls, which are given no instance number themselves.
      tree.pump->put_Instance(i);
      benchmark::DoNotOptimize(tree.pump->EvaluateInstanceKey());
      benchmark::DoNotOptimize(tree.pump->ReturnInstancePathKey());
      benchmark::DoNotOptimize(tree.pump->QualifiedName(qv::AOINInstanceName));
    }
  }
  state.SetItemsProcessed(state.iterations() * kInstances);
}

void BM_PlainNames(benchmark::State &state) {
  for (auto _ : state) {
    for (int32_t i = 1; i <= kInstances; ++i) {
      benchmark::DoNotOptimize(plain_key(i));
      benchmark::DoNotOptimize(std::string("AObjectInstancesRoot||1||station id||1||pump id||") + std::to_string(i));
      // The station's key is worked out anew for each instance too, giving S1; for instance 7 the
      // qualified name comes out as Station.S1.Pump.North_P7.
      std::string station_key = "S{InstanceNumber}";
      replace(station_key, "{InstanceNumber}", "1");
      benchmark::DoNotOptimize("Station." + station_key + ".Pump." + plain_key(i));
    }
  }
  state.SetItemsProcessed(state.iterations() * kInstances);
}

BENCHMARK(BM_TreeNames)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainNames)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char **argv) {
  // The build's registrations, in a private copy.
  com::testing::ComEnvironment environment;
  benchmark::Initialize(&argc, argv);
  // The strings must match the function names given to BENCHMARK, so renaming a benchmark means
  // changing them here.
  RatioReporter reporter({{"ratio tree/plain, key, path key and qualified name", "BM_TreeNames", "BM_PlainNames"}});
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
