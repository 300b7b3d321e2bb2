// Declarations: variable and tag-typed lists, arrays, prototypes of procedures and functions,
// and constants. An error that ends a declaration skips the rest of its statement, so that no
// later error of the same line hides it.
#include "error_reporting.h"
#include "grammar.h"
#include "number_rules.h"
#include "tokens.h"

namespace rxi {

namespace {

constexpr size_t kMaxArrayDimensions = 8;

// The return-type flag of a function declared with the type; 0 for a type that cannot be one.
uint16_t ReturnTypeFlag(int32_t type) {
  switch (type) {
    case tok::kInteger: return 0x1000;
    case tok::kLong: return 0x2000;
    case tok::kReal: return 0x4000;
    case tok::kStringType: return 0x8000;
    case tok::kVoid: return 0x0800;
    default: return 0;
  }
}

}  // namespace

// After an item of a declaration's list: true past a ",", else the declaration ends.
bool Grammar::NextInList() {
  if (code() == tok::kComma) {
    Advance();
    return true;
  }
  EndDeclaration();
  return false;
}

void Grammar::EndDeclaration() {
  if (code() == tok::kEndOfStatement) {
    Advance();
  } else {
    EndDeclarationWith(62005);
  }
}

void Grammar::ParseDeclaration(uint16_t scope_flag) {
  Advance();
  const int32_t type = Key();
  if (type == tok::kProcedure) {
    ParsePrototypes(tok::kProcedure, 0);
  } else if (tok::IsTagType(type)) {
    ParseTagList(type, scope_flag);
  } else if (tok::IsVariableType(type)) {
    ParseVariableList(type, scope_flag);
  } else if (type == tok::kFunction) {
    Advance();
    const uint16_t return_flag = ReturnTypeFlag(Key());
    if (return_flag == 0) {
      EndDeclarationWith(62004);
      return;
    }
    ParsePrototypes(tok::kFunction, return_flag);
  } else {
    EndDeclarationWith(62004);
  }
}

void Grammar::ParseVariableList(int32_t type, uint16_t scope_flag) {
  Advance();
  for (;;) {
    if (!tok_.identifier) {
      EndDeclarationWith(62022);
      return;
    }
    const std::string name = tok_.text;
    const Symbol* existing = tok_.symbol;
    Advance();
    if (code() == tok::kOpenBracket) {
      if (!ParseArrayDeclaration(name, existing, type, scope_flag)) return;
    } else if (existing == nullptr) {
      Enter(name, type, scope_flag);
    } else if (existing->type != type) {
      EndDeclarationWith(62021);
      return;
    }
    if (!NextInList()) return;
  }
}

// Arrays are of the variable types only, globals or locals; false when the declaration ended.
bool Grammar::ParseArrayDeclaration(const std::string& name, const Symbol* existing, int32_t type,
                                    uint16_t scope_flag) {
  if (!tok::IsVariableType(type) || (scope_flag & (sym::kGlobal | sym::kLocal)) == 0) {
    EndDeclarationWith(62032);
    return false;
  }
  std::vector<uint16_t> sizes;
  while (code() == tok::kOpenBracket) {
    Advance();
    const std::optional<uint16_t> size = code() == tok::kNumber ? ArraySize(tok_.text) : std::nullopt;
    if (sizes.size() == kMaxArrayDimensions || !size) {
      EndDeclarationWith(62031);
      return false;
    }
    Advance();
    if (code() != tok::kCloseBracket) {
      EndDeclarationWith(62031);
      return false;
    }
    sizes.push_back(*size);
    Advance();
  }
  if (existing != nullptr) return true;
  Symbol* array = Enter(name, tok::kIntegerArray + (type - tok::kInteger), scope_flag | sym::kArray);
  if (array != nullptr) {
    array->dimensions = static_cast<int32_t>(sizes.size());
    array->sizes = std::move(sizes);
  }
  return true;
}

// Every name of a tag-typed list must already be a symbol, a tag of the variable list as a rule.
void Grammar::ParseTagList(int32_t type, uint16_t scope_flag) {
  Advance();
  for (;;) {
    if (!tok_.identifier) {
      EndDeclarationWith(62022);
      return;
    }
    const Symbol* existing = tok_.symbol;
    if (existing == nullptr) {
      EndDeclarationWith(62008);
      return;
    }
    const std::string name = tok_.text;
    Advance();
    if (code() == tok::kOpenBracket) {
      ParseArrayDeclaration(name, existing, type, scope_flag);  // refused: no array of a tag type
      return;
    }
    // An array tag stays what the list makes it; another symbol takes the declared type.
    if (existing->type != type && (existing->flags & sym::kArrayTag) == 0) {
      Enter(name, type, scope_flag | sym::kTagTyped);
    }
    if (!NextInList()) return;
  }
}

void Grammar::ParsePrototypes(int32_t type, uint16_t return_flag) {
  Advance();
  for (;;) {
    if (!tok_.identifier) {
      EndDeclarationWith(62022);
      return;
    }
    Symbol* known = tok_.symbol;
    if (known != nullptr &&
        (known->IsKeyword() || (known->type != tok::kProcedure && known->type != tok::kFunction))) {
      EndDeclarationWith(62021);
      return;
    }
    const std::string name = tok_.text;
    Advance();
    std::vector<uint16_t> types;
    if (code() == tok::kOpenParen) {
      Advance();
      while (code() != tok::kCloseParen) {
        if (code() == tok::kEndOfStatement || code() == tok::kEndOfText) {
          EndDeclarationWith(62006);
          return;
        }
        if (!tok::IsVariableType(Key())) {
          EndDeclarationWith(62004);
          return;
        }
        types.push_back(static_cast<uint16_t>(Key()));
        Advance();
        if (code() == tok::kComma) {
          Advance();
        } else if (code() != tok::kCloseParen) {
          EndDeclarationWith(62006);
          return;
        }
      }
      Advance();
    }
    const auto count = static_cast<int32_t>(types.size());
    if (known != nullptr) {
      if (known->parameter_count != count) errors_.ReportError(62034);
    } else if (Symbol* procedure = Enter(name, type, sym::kTagTyped | return_flag); procedure != nullptr) {
      procedure->parameter_count = count;
      procedure->parameter_types = std::move(types);
    }
    if (!NextInList()) return;
  }
}

void Grammar::ParseConstant() {
  Advance();
  if (!tok_.identifier) {
    EndDeclarationWith(62022);
    return;
  }
  const Symbol* existing = tok_.symbol;
  if (existing != nullptr && (existing->flags & sym::kConstant) == 0) errors_.Fatal("FATALERR");
  const std::string name = tok_.text;
  Advance();
  if (code() == tok::kEqual) Advance();
  const bool negative = code() == tok::kMinus;
  if (negative) Advance();
  if (code() != tok::kNumber) {
    EndDeclarationWith(62013);
    return;
  }
  if (const int32_t error = CheckConstantText(tok_.text); error != 0) errors_.ReportError(error);
  if (existing == nullptr) {
    if (Symbol* constant = Enter(name, tok::kConstant, sym::kConstant); constant != nullptr) {
      constant->value = (negative ? "-" : "") + tok_.text;
    }
  }
  Advance();
  EndDeclaration();
}

}  // namespace rxi
