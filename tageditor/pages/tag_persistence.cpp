/*
 * Translates between the persistence choices and the two words stored for them.
 */
#include "pages/tag_persistence.h"

#include "resources/tag_editor_strings.h"

namespace tageditor {

// The order sets the precedence: domain settings hide the other two flags, and BOTH must be tested
// before TIMED and EXCEPT.
std::string PersistenceWord(const Persistence &persistence) {
  if (persistence.use_domain) return "DOMAIN";
  if (persistence.on_time && persistence.on_exception) return "BOTH";
  if (persistence.on_time) return "TIMED";
  if (persistence.on_exception) return "EXCEPT";
  return "NONE";
}

std::string ChangeBitsWord(const Persistence &persistence) {
  return GetResString(persistence.change_status == 0 ? ids::change_bits_on : ids::change_bits_off);
}

// A word that is not recognised reads like NONE, with both flags off; change bits other than "ON"
// read as off.
Persistence ReadPersistence(const std::string &word, const std::string &change_bits) {
  Persistence read;
  if (word == "DOMAIN") {
    read.use_domain = true;
    return read;
  }
  read.on_time = word == "TIMED" || word == "BOTH";
  read.on_exception = word == "EXCEPT" || word == "BOTH";
  read.change_status = change_bits == "ON" ? 0 : 1;
  return read;
}

}  // namespace tageditor
