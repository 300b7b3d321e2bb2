// Validating a generated procedure file of 10,000 lines (500 procedures with declarations, arrays,
// IF and WHILE, calls, tag references with subscripts and members, comments) read from disk,
// beside reading the same file and counting its lines; with 2,000 and with 20,000 variables, so
// that the tag lookup shows it stays linear in the list.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "ratio_reporter.h"
#include "rxi_validator.h"
#include "sample_keywords.h"
#include "temp_dir.h"

namespace {

constexpr int kProcedures = 500;

// A tenth of the variables are arrays of one dimension with a member LEVEL, the rest scalars.
std::vector<std::string> Variables(int count) {
  std::vector<std::string> names;
  for (int i = 0; i < count; ++i) {
    const std::string name = "TAG" + std::to_string(i);
    if (i % 10 == 0) {
      names.push_back(name + "[0]");
      names.push_back(name + "[0][0].LEVEL");
    } else {
      names.push_back(name);
    }
  }
  return names;
}

// Twenty lines per procedure; the tags named are spread over the first 2,000 variables.
std::string ProcedureFile() {
  std::string text;
  for (int p = 0; p < kProcedures; ++p) {
    const std::string n = std::to_string(p);
    const std::string scalar = "TAG" + std::to_string((p * 37) % 2000 | 1);
    const std::string array = "TAG" + std::to_string((p * 40) % 2000);
    text += "# Procedure " + n + ": fills its levels from the tags\r\n";
    text += "PROC P" + n + "(INTEGER n, REAL rate)\r\n";
    text += "BEGIN\r\n";
    text += "\tDECLARE INTEGER i, levels[10][2]\r\n";
    text += "\tDECLARE REAL sum\r\n";
    text += "\ti = 0\r\n";
    text += "\tWHILE i < n AND i < 10\r\n";
    text += "\t\tlevels[i][0] = " + array + "[i].LEVEL * rate + " + scalar + "\r\n";
    text += "\t\tsum = sum + ABS(levels[i][0] - " + array + "[i + 1]) # keep the sum\r\n";
    text += "\t\ti = i + 1\r\n";
    text += "\tWEND\r\n";
    text += "\tIF sum > 100 OR ?" + scalar + " THEN\r\n";
    text += "\t\t" + scalar + " = MAX(sum, 0.5)\r\n";
    text += "\tELSE\r\n";
    text += "\t\t" + array + "[2] = MID(\"level\", 1, 2) & n\r\n";
    text += "\tENDIF\r\n";
    text += p > 0 ? "\tCALL P" + std::to_string(p - 1) + "(n - 1, rate / 2)\r\n" : "\tRETURN\r\n";
    text += "\tPRINT \"done\", sum\r\n";
    text += "END\r\n";
    text += "\r\n";
  }
  return text;
}

// The file is written once, into a directory removed when the program ends.
const std::string& FilePath() {
  static const TempDir dir;
  static const std::string path = [] {
    dir.write("P0.prg", ProcedureFile());
    return dir / "P0.prg";
  }();
  return path;
}

std::string ReadFile() {
  std::ifstream in(FilePath(), std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void BM_ReadAndCountLines(benchmark::State& state) {
  for (auto _ : state) {
    const std::string text = ReadFile();
    benchmark::DoNotOptimize(std::count(text.begin(), text.end(), '\n'));
  }
}

void Validate(benchmark::State& state, int variable_count) {
  const std::vector<std::string> variables = Variables(variable_count);
  const KeyLists& keys = SampleKeyLists();
  const std::string& path = FilePath();
  for (auto _ : state) {
    const std::string text = ReadFile();
    rxi::ValidationResult result;
    rxi::ValidateLogicSource(result, text, &variables, &keys.keywords, &keys.tokens, path);
    for (const rxi::ValidationLine& line : result.lines) {
      if (line.error_number != 0) {
        state.SkipWithError("the generated file does not validate");
        return;
      }
    }
    benchmark::DoNotOptimize(result.lines.data());
  }
}

void BM_Validate2000Variables(benchmark::State& state) { Validate(state, 2000); }
void BM_Validate20000Variables(benchmark::State& state) { Validate(state, 20000); }

BENCHMARK(BM_ReadAndCountLines)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Validate2000Variables)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Validate20000Variables)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter({{"ratio validate/read, 2,000 variables", "BM_Validate2000Variables", "BM_ReadAndCountLines"},
                          {"ratio validate/read, 20,000 variables", "BM_Validate20000Variables", "BM_ReadAndCountLines"},
                          {"ratio 20,000/2,000 variables", "BM_Validate20000Variables", "BM_Validate2000Variables"}});
  benchmark::RunSpecifiedBenchmarks(&reporter);
  return 0;
}
