// The symbol table of one run: keywords, procedures, variables, constants and tags in up to 16
// scopes, newest first. Lookups are hashed: keywords without regard to case, the rest exactly.
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "MatchTagName.h"

namespace rxi {

class ErrorReporter;

namespace sym {
constexpr uint16_t kGlobal = 0x001;
constexpr uint16_t kLocal = 0x002;
constexpr uint16_t kParameter = 0x004;
constexpr uint16_t kTagTyped = 0x008;   // also the flag of every procedure
constexpr uint16_t kKeyword = 0x010;
constexpr uint16_t kConstant = 0x020;
constexpr uint16_t kArray = 0x100;
constexpr uint16_t kDefined = 0x200;    // a procedure with its body
constexpr uint16_t kArrayTag = 0x400;
}  // namespace sym

struct Symbol {
  std::string name;
  uint16_t flags = 0;
  uint16_t type = 0;
  std::string value;                   // a constant's text, "-" in front when negative
  int32_t dimensions = 0;              // of an array or an array tag
  std::vector<uint16_t> sizes;         // of a declared array
  int32_t parameter_count = 0;         // of a procedure or function
  std::vector<uint16_t> parameter_types;

  bool IsKeyword() const { return (flags & sym::kKeyword) != 0; }
  bool IsVariable() const { return (flags & (sym::kKeyword | sym::kConstant)) == 0; }
};

class SymbolTable {
 public:
  static constexpr size_t kMaxScopes = 16;

  SymbolTable(ErrorReporter& errors, const std::vector<std::string>* variables);

  // Empties the table and enters each keyword with the leading decimal digits of its token
  // (modulo 65536). 0, also without lists; E_FAIL for lists of unequal length or no memory.
  int32_t BuildKeywordTable(const std::vector<std::string>* keywords, const std::vector<std::string>* tokens);

  // The innermost symbol of the name, else a tag of the variable list entered in the current
  // scope; a prefix-matched array tag rewrites name to the symbol's name. Null when none.
  Symbol* LookupSymbol(std::string& name);
  // A symbol of any scope whose name equals ignoring case, without tag recognition.
  const Symbol* FindSymbolNoCase(std::string_view name) const;

  // Enters a symbol in the current scope; null (and the line marked fatal) without memory.
  Symbol* NewSymbol(std::string_view name, uint16_t type, uint16_t flags);

  void PushScope();
  void PopScope();

 private:
  struct Scope {
    std::unordered_map<std::string, Symbol*> exact;
    std::unordered_map<std::string, Symbol*> keywords;  // by their lower-case spelling
  };

  Symbol* EnterTag(const TagMatch& match);

  ErrorReporter& errors_;
  TagIndex tags_;
  std::deque<Symbol> storage_;  // owns every symbol of the run; scopes only point at them
  std::vector<Scope> scopes_;
};

// ASCII lower case, the case rule of keywords and of the file-name check.
std::string FoldCase(std::string_view text);

}  // namespace rxi
