// Answers questions from an arbitrary prompt script: every answer is one the question offers,
// and nothing crashes.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "com/prompt.h"
#include "temp_dir.h"

namespace prompt = com::prompt;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  // One directory serves every input of the process, so the script is rewritten and the files
  // beside it are removed before each run.
  static TempDir dir;
  const std::string script = dir / "script";
  setenv("QV_PROMPT_SCRIPT", script.c_str(), 1);
  setenv("QV_PROMPT_LOG", (dir / "log").c_str(), 1);
  dir.write("script", std::string(reinterpret_cast<const char *>(data), size));
  std::remove((script + ".pos").c_str());
  std::remove((dir / "log").c_str());

  // The script is written once, before the loop, so all four rounds of questions share it.
  for (int round = 0; round < 4; ++round) {
    int32_t answer = prompt::msgbox("question", prompt::yes_no_cancel);
    if (answer != prompt::yes && answer != prompt::no && answer != prompt::cancel) std::abort();
    (void)prompt::input("name");
    (void)prompt::file({});
    std::optional<int32_t> item = prompt::menu({"a", "b"});
    // No answer is accepted; otherwise items count from 1, so 1 is "a", 2 is "b", and 0 or 3
    // aborts.
    if (item && (*item < 1 || *item > 2)) std::abort();
    (void)prompt::optional_form({"frmWait", {{"txt", "x"}}});
    (void)prompt::form({"frmWait", {{"txt", "x"}}, 2});
  }
  return 0;
}
