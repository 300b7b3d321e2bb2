/*
 * Resolves names for one run, from the innermost scope outward and then through the tag index,
 * whose matches become symbols of the current scope. Symbols live in storage_ and scopes hold bare
 * pointers to them, so closing a scope forgets names but leaves their symbols valid.
 * BuildKeywordTable empties both and so has to run before other symbols are entered.
 */
#include "symbol_table.h"

#include <new>

#include "error_reporting.h"
#include "rxi_validator.h"
#include "tokens.h"

namespace rxi {

std::string FoldCase(std::string_view text) {
  std::string folded(text);
  for (char& c : folded) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return folded;
}

namespace {

// "279\r\n" is 279: the key file's token column is read as its leading decimal digits.
uint16_t TokenNumber(std::string_view text) {
  uint32_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') break;
    // Masking at each step gives the same result as one modulo at the end and cannot overflow:
    // "65815" becomes 279.
    value = (value * 10 + static_cast<uint32_t>(c - '0')) & 0xFFFFu;
  }
  return static_cast<uint16_t>(value);
}

}  // namespace

SymbolTable::SymbolTable(ErrorReporter& errors, const std::vector<std::string>* variables)
    : errors_(errors), tags_(variables), scopes_(1) {}

int32_t SymbolTable::BuildKeywordTable(const std::vector<std::string>* keywords,
                                       const std::vector<std::string>* tokens) {
  storage_.clear();
  scopes_.assign(1, Scope{});
  if (keywords == nullptr || tokens == nullptr || keywords->empty() || tokens->empty()) return S_OK;
  if (keywords->size() != tokens->size()) return E_FAIL;
  try {
    for (size_t i = 0; i < keywords->size(); ++i) {
      // A deque does not move its elements when it grows at the end, so the pointers kept in the
      // scopes stay valid.
      Symbol& symbol = storage_.emplace_back();
      symbol.name = (*keywords)[i];
      symbol.type = TokenNumber((*tokens)[i]);
      symbol.flags = sym::kKeyword;
      // Of two keywords that differ only in case, the later one wins.
      scopes_[0].keywords.insert_or_assign(FoldCase(symbol.name), &symbol);
    }
  } catch (const std::bad_alloc&) {
    return E_FAIL;
  }
  return S_OK;
}

Symbol* SymbolTable::LookupSymbol(std::string& name) {
  std::string folded;
  // Keywords stand in the outermost scope alone, so a local symbol spelled like one hides it.
  for (auto scope = scopes_.rbegin(); scope != scopes_.rend(); ++scope) {
    // Within a scope every other symbol is newer than the keywords, which come first.
    if (auto found = scope->exact.find(name); found != scope->exact.end()) return found->second;
    if (scope->keywords.empty()) continue;
    if (folded.empty()) folded = FoldCase(name);
    if (auto found = scope->keywords.find(folded); found != scope->keywords.end()) return found->second;
  }
  const std::optional<TagMatch> match = tags_.MatchTagName(name);
  if (!match) return nullptr;
  Symbol* symbol = EnterTag(*match);
  if (symbol != nullptr) name = symbol->name;
  return symbol;
}

Symbol* SymbolTable::EnterTag(const TagMatch& match) {
  const uint16_t flags = match.type == tok::kArrayTag ? sym::kArrayTag : sym::kTagTyped;
  // A prefix-matched array tag is never found under its own name, so it is matched at every use;
  // the symbol made at the first use of the scope serves the later ones.
  auto& exact = scopes_.back().exact;
  if (auto found = exact.find(match.name); found != exact.end()) {
    Symbol* existing = found->second;
    // On a mismatch a new symbol takes over the name in this scope, while the old one stays in
    // storage_ for whoever still points at it.
    if (existing->type == match.type && existing->flags == flags && existing->dimensions == match.dimensions) {
      return existing;
    }
  }
  Symbol* symbol = NewSymbol(match.name, static_cast<uint16_t>(match.type), flags);
  if (symbol != nullptr) symbol->dimensions = match.dimensions;
  return symbol;
}

// Searches from the outermost scope inward, the reverse of LookupSymbol, and folds each exact name
// it passes.
const Symbol* SymbolTable::FindSymbolNoCase(std::string_view name) const {
  const std::string folded = FoldCase(name);
  for (const Scope& scope : scopes_) {
    if (auto found = scope.keywords.find(folded); found != scope.keywords.end()) return found->second;
    for (const auto& [text, symbol] : scope.exact) {
      if (FoldCase(text) == folded) return symbol;
    }
  }
  return nullptr;
}

Symbol* SymbolTable::NewSymbol(std::string_view name, uint16_t type, uint16_t flags) {
  try {
    Symbol& symbol = storage_.emplace_back();
    symbol.name = name;
    symbol.type = type;
    symbol.flags = flags;
    // Replaces a symbol of the same name in this scope without notice; a caller that minds
    // duplicates has to look first.
    scopes_.back().exact.insert_or_assign(symbol.name, &symbol);
    return &symbol;
  } catch (const std::bad_alloc&) {
    errors_.Fatal("NOMEMORY");
    return nullptr;
  }
}

void SymbolTable::PushScope() {
  // The outermost scope counts too, which leaves room for 15 nested ones.
  if (scopes_.size() == kMaxScopes) {
    errors_.Fatal("DPNESTERR");
    return;
  }
  scopes_.emplace_back();
}

void SymbolTable::PopScope() {
  // The outermost scope must stay: it holds the keywords, and NewSymbol relies on there being a
  // last scope.
  if (scopes_.size() == 1) {
    errors_.Fatal("SHNESTERR");
    return;
  }
  scopes_.pop_back();
}

}  // namespace rxi
