/*
 * Gathers the inputs of a validation and hands them to ValidateLogicSource. Validate needs the
 * source and both keyword vectors set first; the tag list may be null. The lists are kept as
 * pointers, so they must outlive the last Validate.
 */
#include <new>

#include "rxi_validator.h"

namespace rxi {

int32_t CRxiValidationRequest::SetSource(std::string_view text) {
  source_ = text;
  return S_OK;
}

int32_t CRxiValidationRequest::SetTagList(const std::vector<std::string>* names) {
  tags_ = names;
  return S_OK;
}

int32_t CRxiValidationRequest::SetFilePath(std::string_view path) {
  try {
    file_path_ = path;
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  }
  return S_OK;
}

int32_t CRxiValidationRequest::SetKeyWordVectors(const std::vector<std::string>* keywords,
                                                 const std::vector<std::string>* tokens) {
  const size_t keyword_count = keywords != nullptr ? keywords->size() : 0;
  const size_t token_count = tokens != nullptr ? tokens->size() : 0;
  // A refused pair leaves the earlier one in place. Two nulls pass as 0 and 0, and Validate then
  // fails.
  if (keyword_count != token_count) return E_FAIL;
  keywords_ = keywords;
  tokens_ = tokens;
  return S_OK;
}

int32_t CRxiValidationRequest::Validate(ValidationResult& result) const {
  if (!source_ || keywords_ == nullptr || tokens_ == nullptr) return E_FAIL;
  return ValidateLogicSource(result, *source_, tags_, keywords_, tokens_, file_path_);
}

}  // namespace rxi
