#include <new>

#include "grammar.h"
#include "rxi_validator.h"
#include "validator_run.h"

namespace rxi {

int32_t ValidateLogicSource(ValidationResult& result, std::string_view source,
                            const std::vector<std::string>* variables,
                            const std::vector<std::string>* keywords,
                            const std::vector<std::string>* tokens, std::string_view file_path) {
  result = ValidationResult{};
  try {
    ValidatorRun run(result, variables);
    const int32_t status = run.symbols().BuildKeywordTable(keywords, tokens);
    if (status < 0) return status;
    if (!run.ReadLines(source)) return E_FAIL;
    Grammar(run).ParseText();
    run.CheckFileName(file_path);
    run.MarkLineKinds();
    return S_OK;
  } catch (const std::bad_alloc&) {
    // Memory ran out where the run had no way to go on (the variable list's index, a token).
    result = ValidationResult{};
    return E_FAIL;
  }
}

}  // namespace rxi
