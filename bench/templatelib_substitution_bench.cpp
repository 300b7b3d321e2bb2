// Substitution of variable references on a generation tree: 1,000 field-values texts of 20
// references each, on the deepest node of a tree of four levels with 20 variables each, with
// the current values (references spread over the four levels, each found by walking up) and with
// an instance number (the node's own variables, through a generated-values stand-in). Beside
// each, a plain find and replace of the same references by the same values.
#include <benchmark/benchmark.h>

#include <string>
#include <utility>
#include <vector>

#include "bench_templates.h"
#include "com/create.h"
#include "com/object.h"
#include "com/testing/com_environment.h"
#include "instances/AOIObject.h"
#include "interfaces/template_data.h"
#include "ratio_reporter.h"
#include "templatelib/ao_constants.h"

namespace {

constexpr int kTexts = 1000;
constexpr int kLevels = 4;
constexpr int kVariables = 20;

// The stand-in's value: the start of the text form and the instance number.
std::string stand_in_value(const std::string &text_form, int32_t instance) {
  return text_form.substr(0, 8) + std::to_string(instance);
}

class StandInValues final : public com::Object<StandInValues, qv::IGeneratedValues> {
 public:
  std::string Value(const std::string &text_form, int32_t instance, const com::Variant &) override {
    return stand_in_value(text_form, instance);
  }
  bool EndOfData(const std::string &, int32_t, const com::Variant &) override { return false; }
  void Reset() override {}
};

using Pairs = std::vector<std::pair<std::string, std::string>>;

struct Tree {
  com::Ptr<templatelib::AOIObject> root, deepest;
  std::string spread_text, own_text;
  Pairs spread_values, own_values;  // name and value of each reference, for the plain replacement

  Tree() {
    com::Ptr<qv::IGeneratedValues> handle = com::make<StandInValues>();
    auto source = com::create<qv::ITemplateReplication>("QorvCDBObjects.cTemplateReplication");
    source->put_Kind(1);
    root = com::make<templatelib::AOIObject>();
    root->putref_AppObject(bench_template(templatelib::template_root, qv::AOGroup));
    deepest = root;
    for (int level = 1; level <= kLevels; ++level) {
      deepest = deepest->AddChild(bench_template("Level" + std::to_string(level), qv::AOApplicationObject), handle);
      for (int i = 0; i < kVariables; ++i) {
        std::string name = "L" + std::to_string(level) + "_V" + std::to_string(i);
        std::string value = "value of " + name;
        deepest->get_Variables()->Add(name, com::Variant("{" + name + "}"), com::Variant(value), source, nullptr, "");
        // Five references to each level's variables in the spread text, the deepest node's all.
        if (i < kVariables / kLevels) {
          spread_text += "F" + name + "='{" + name + "}',";
          spread_values.emplace_back(name, value);
        }
        if (level == kLevels) {
          own_text += "F" + name + "='{" + name + "}',";
          own_values.emplace_back(name, stand_in_value(source->get_TextForm(), 3));
        }
      }
    }
  }
  ~Tree() { root->ReleaseTree(); }
};

std::string plain_replace(std::string text, const Pairs &values) {
  for (const auto &[name, value] : values) {
    const std::string reference = "{" + name + "}";
    for (size_t at = text.find(reference); at != std::string::npos; at = text.find(reference, at + value.size())) {
      text.replace(at, reference.size(), value);
    }
  }
  return text;
}

// Makes the 1,000 texts of one iteration, each by make().
template <class F>
void over_texts(benchmark::State &state, F &&make) {
  for (auto _ : state) {
    for (int i = 0; i < kTexts; ++i) benchmark::DoNotOptimize(make());
  }
  state.SetItemsProcessed(state.iterations() * kTexts);
}

void BM_SubstituteCurrentValues(benchmark::State &state) {
  Tree tree;
  over_texts(state, [&] { return tree.deepest->SubstituteVars(tree.spread_text); });
}

void BM_PlainCurrentValues(benchmark::State &state) {
  Tree tree;
  over_texts(state, [&] { return plain_replace(tree.spread_text, tree.spread_values); });
}

void BM_SubstituteInstanceNumber(benchmark::State &state) {
  Tree tree;
  const com::Variant instance(int32_t{3});
  over_texts(state, [&] { return tree.deepest->SubstituteVars(tree.own_text, instance); });
}

void BM_PlainInstanceNumber(benchmark::State &state) {
  Tree tree;
  over_texts(state, [&] { return plain_replace(tree.own_text, tree.own_values); });
}

BENCHMARK(BM_SubstituteCurrentValues)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainCurrentValues)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SubstituteInstanceNumber)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainInstanceNumber)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char **argv) {
  // The build's registrations, in a private copy.
  com::testing::ComEnvironment environment;
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter({{"ratio tree/plain, current values spread over four levels", "BM_SubstituteCurrentValues",
                           "BM_PlainCurrentValues"},
                          {"ratio tree/plain, generated values of an instance number", "BM_SubstituteInstanceNumber",
                           "BM_PlainInstanceNumber"}});
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
