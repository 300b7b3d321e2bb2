// The editor's language data: the keywords of the key file, the fixed words of the language and
// the variable names of both domains' logic tables; and the rows it adds to those tables and the
// tags it has the tag editor create. Every table operation opens its own session and closes it
// before the next step, as a process holds one session.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "com/hresult.h"
#include "rxitoken_key.h"

namespace exprit {

class cRXIHelper {
 public:
  // The directories the operations work on: the editor's current installation and application.
  void SetDirectories(std::string qorv, std::string qvapp);

  // Lists as one text, items separated by "\n"; each answers 0.
  int32_t GetKeyWords(std::string &text) const;
  int32_t GetReservedWords(std::string &text) const;
  int32_t GetOperators(std::string &text) const;
  int32_t GetSingleLineCommentSymbols(std::string &text) const;
  int32_t GetBeginScopeWords(std::string &text) const;
  int32_t GetEndScopeWords(std::string &text) const;
  int32_t GetTerminatorSymbol(char &symbol) const;
  // Domain 1 the user names, any other the shared ones; each name followed by "\n".
  int32_t GetTagNames(std::string &text, int32_t domain) const;

  // For the validator: E_FAIL when either list is empty or their lengths differ.
  int32_t GetKeyWordVectors(std::vector<std::string> &keywords, std::vector<std::string> &tokens) const;
  int32_t GetSharedTagList(std::vector<std::string> &names) const;
  int32_t GetUserTagList(std::vector<std::string> &names) const;

  // Reloads the variable names and, when they could be read, the keywords and reserved words.
  // E_FAIL without an installation directory or when the names cannot be read.
  int32_t GatherData();
  int32_t enumerateTagNames();
  int32_t enumerateReservedWords();

  // Puts the tag on the domain's variables list (user 0: SHARED), first having the tag editor
  // create a tag that does not exist. -1 on failure, 0 when the name was listed already (nothing
  // added), else the new row's sequence number with its row identifier in rowid.
  int32_t AddRXITag(const std::string &name, int32_t user, std::string *rowid = nullptr);
  // Adds a trigger row (each call one), as AddRXITag creates a missing tag.
  int32_t AddRXITrigger(const std::string &trigger, int32_t user, const std::string &procedure,
                        const std::string &mode, std::string *rowid = nullptr);
  // Shows the tag editor's sheet for a new tag and answers when it closes: the tag editor's
  // result, E_FAIL when the directories open no session, the creation's failure code.
  int32_t CreateTag(const std::string &name, int32_t user, const std::string &type);

  const std::string &key_file_path() const { return key_file_path_; }

 private:
  bool OpenProbe() const;

  std::string qorv_, qvapp_;
  std::string key_file_path_;
  KeyFileWords key_words_;
  std::vector<std::string> shared_names_, user_names_, reserved_words_;
  int32_t domain_first_ = 0;
};

}  // namespace exprit
