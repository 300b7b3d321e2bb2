/*
 * Gathers the words the editor colours and validates with, and adds variable and trigger rows to
 * the logic tables. SetDirectories has to come first, then GatherData, which fills the tag name
 * lists from the tables and then the keyword and reserved word lists; the getters hand out copies
 * of what was gathered. Operators, comment symbols, scope words and the terminator come straight
 * from the fixed table and need no gathering. Adding a row checks the gathered names but does not
 * change them, so a new name shows up after the next reload.
 */
#include "cRXIHelper.h"

#include <algorithm>

#include "CreateTagEditor.h"
#include "cCfgTableSession.h"
#include "com/hresult.h"
#include "fixed_language_table.h"
#include "logic_table_names.h"
#include "qvfs/fs.h"

namespace exprit {
namespace {

// Puts the separator between items and none after the last: "#" and "'" give "#\n'", an empty list
// gives "".
std::string joined(const std::vector<std::string> &items) {
  std::string text;
  for (size_t index = 0; index < items.size(); ++index) {
    if (index > 0) text += '\n';
    text += items[index];
  }
  return text;
}

std::string table_range(size_t begin, size_t end) {
  std::vector<std::string> items(kLanguageTable.begin() + begin, kLanguageTable.begin() + end);
  return joined(items);
}

// Appends the names of the domain's rows: an array tag also without its subscripts.
int32_t read_domain_names(cCfgTableSession &tables, QVCFG_CDB *table, const char *domain,
                          std::vector<std::string> &names) {
  // Nothing after this point returns early, so a selection that has begun reaches select_end, and
  // the session hears of both its start and its end.
  if (qvCfgCDB_select_begin(table) != 0) return com::E_FAIL;
  tables.keep_selection(table);
  QVCFG_DOMFLD *domain_field = nullptr;
  if (qvCfgCDB_get_domfld(table, &domain_field) == 0) qvCfgDom_set_value(domain_field, domain);
  QVCFG_FLD *tag = nullptr;
  bool has_tag = qvCfgCDB_find_fld(table, kTagField, &tag) == 0;
  // The whole value, however wide the column: a name with subscripts may be long.
  std::vector<char> value(has_tag ? static_cast<size_t>(std::max(qvCfgFld_get_size(tag), 0)) + 1 : 1, '\0');
  for (int32_t at = qvCfgCDB_select_first(table); at == 0; at = qvCfgCDB_select_next(table)) {
    // Cleared for each row, so a read that writes nothing gives an empty name and not the previous
    // row's.
    value[0] = '\0';
    if (has_tag) qvCfgFld_get_value(tag, value.data(), static_cast<int32_t>(value.size()));
    std::string name = value.data();
    names.push_back(name);
    size_t bracket = name.find('[');
    // "TANK[1]" is listed as itself and as "TANK"; a name of three characters or fewer, such as
    // "A[]", is listed as it stands. Duplicates are kept, so "TANK[1]" and "TANK[2]" list "TANK"
    // twice.
    if (bracket != std::string::npos && name.size() > 3) names.push_back(name.substr(0, bracket));
  }
  qvCfgCDB_select_end(table);
  tables.selection_ended();
  return 0;
}

}  // namespace

void cRXIHelper::SetDirectories(std::string qorv, std::string qvapp) {
  qorv_ = std::move(qorv);
  qvapp_ = std::move(qvapp);
}

// A keyword that was alone on its line still carries its line end, so "ENDIF\n" followed by "IF"
// reads "ENDIF\n\nIF" here, with an empty line between them.
int32_t cRXIHelper::GetKeyWords(std::string &text) const {
  text = joined(key_words_.keywords);
  return 0;
}

int32_t cRXIHelper::GetReservedWords(std::string &text) const {
  text = joined(reserved_words_);
  return 0;
}

int32_t cRXIHelper::GetOperators(std::string &text) const {
  text = table_range(kOperatorsBegin, kOperatorsEnd);
  return 0;
}

int32_t cRXIHelper::GetSingleLineCommentSymbols(std::string &text) const {
  text = table_range(kCommentSymbolsBegin, kCommentSymbolsEnd);
  return 0;
}

int32_t cRXIHelper::GetBeginScopeWords(std::string &text) const {
  text = table_range(kBeginScopeBegin, kBeginScopeEnd);
  return 0;
}

int32_t cRXIHelper::GetEndScopeWords(std::string &text) const {
  text = table_range(kEndScopeBegin, kEndScopeEnd);
  return 0;
}

int32_t cRXIHelper::GetTerminatorSymbol(char &symbol) const {
  symbol = kLanguageTable[kTerminatorEntry][0];
  return 0;
}

// Domain is compared with 1 exactly, so 2 gives the shared names, while CreateTag and the two Add
// methods take any non-zero user as USER.
int32_t cRXIHelper::GetTagNames(std::string &text, int32_t domain) const {
  text.clear();
  for (const std::string &name : domain == 1 ? user_names_ : shared_names_) text += name + "\n";
  return 0;
}

// The two lists are parallel: the token at an index belongs to the keyword at that index. On
// failure the caller's vectors are left untouched.
int32_t cRXIHelper::GetKeyWordVectors(std::vector<std::string> &keywords, std::vector<std::string> &tokens) const {
  if (key_words_.keywords.empty() || key_words_.tokens.empty() ||
      key_words_.keywords.size() != key_words_.tokens.size()) {
    return com::E_FAIL;
  }
  keywords = key_words_.keywords;
  tokens = key_words_.tokens;
  return 0;
}

int32_t cRXIHelper::GetSharedTagList(std::vector<std::string> &names) const {
  names = shared_names_;
  return 0;
}

int32_t cRXIHelper::GetUserTagList(std::vector<std::string> &names) const {
  names = user_names_;
  return 0;
}

int32_t cRXIHelper::GatherData() {
  if (qorv_.empty()) return com::E_FAIL;
  key_file_path_ = qvfs::resolve_case(qorv_ + "/KEY/EN/rxitoken.key");
  // The names come first: when they fail, the keywords and reserved words stay as the last load
  // left them, but the name lists have already been cleared.
  int32_t status = enumerateTagNames();
  if (status != 0) return status;
  return enumerateReservedWords();
}

int32_t cRXIHelper::enumerateTagNames() {
  shared_names_.clear();
  user_names_.clear();
  cCfgTableSession tables(qorv_, qvapp_);
  if (!tables.OpenSession()) return com::E_FAIL;
  QVCFG_CDB *table = tables.FindTableOfTask(kLogicTask, kVariablesTable, kTaskAcAttempts);
  if (table == nullptr) return com::E_FAIL;
  for (int32_t pass = 0; pass < 2; ++pass) {
    // With domain_first_ 0, pass 0 compares true with false and reads SHARED, and pass 1 compares
    // false with false and reads USER; a non-zero value swaps the order. Both domains are read
    // either way.
    bool user = (pass == 0) == (domain_first_ != 0);
    int32_t status = read_domain_names(tables, table, user ? kUserDomain : kSharedDomain,
                                       user ? user_names_ : shared_names_);
    if (status != 0) return status;
  }
  return 0;
}

int32_t cRXIHelper::enumerateReservedWords() {
  // The result is not passed on: without a readable key file the earlier keywords stay, and the
  // reserved words are still filled.
  if (!key_file_path_.empty()) ReadKeyFile(key_file_path_, key_words_);
  reserved_words_.assign(kLanguageTable.begin() + kReservedWordsBegin, kLanguageTable.begin() + kReservedWordsEnd);
  return 0;
}

bool cRXIHelper::OpenProbe() const {
  cCfgTableSession probe(qorv_, qvapp_);
  return probe.OpenSession();
}

int32_t cRXIHelper::CreateTag(const std::string &name, int32_t user, const std::string &type) {
  // The probe only proves the directories usable; it is closed before the tag editor runs, since
  // calls served while its sheet is open (a refresh) open sessions of their own.
  if (!OpenProbe()) return com::E_FAIL;
  return CreateTagInEditor(qorv_, qvapp_, name, user != 0 ? kUserDomain : kSharedDomain, type);
}

int32_t cRXIHelper::AddRXITag(const std::string &name, int32_t user, std::string *rowid) {
  if (!OpenProbe()) return -1;
  if (!cCfgTableSession(qorv_, qvapp_).TagExists(name) && CreateTag(name, user, "") < 0) return -1;
  const std::vector<std::string> &listed = user != 0 ? user_names_ : shared_names_;
  // Looks in the names of the last load, not in the table. Array names count without their
  // subscripts too, so "TANK" is found when the table holds just "TANK[1]".
  if (std::find(listed.begin(), listed.end(), name) != listed.end()) return 0;
  InsertedRow row = cCfgTableSession(qorv_, qvapp_).InsertVariableRow(name, user != 0);
  if (rowid != nullptr) *rowid = row.rowid;
  return row.sequence;
}

int32_t cRXIHelper::AddRXITrigger(const std::string &trigger, int32_t user, const std::string &procedure,
                                  const std::string &mode, std::string *rowid) {
  if (!OpenProbe()) return -1;
  if (!cCfgTableSession(qorv_, qvapp_).TagExists(trigger) && CreateTag(trigger, user, "") < 0) return -1;
  // No look at the gathered lists here: a trigger may have several rows. The early returns above
  // leave rowid unwritten.
  InsertedRow row = cCfgTableSession(qorv_, qvapp_).InsertTriggerRow(trigger, user != 0, procedure, mode);
  if (rowid != nullptr) *rowid = row.rowid;
  return row.sequence;
}

}  // namespace exprit
