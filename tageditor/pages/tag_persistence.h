// How a tag's persistence is stored: the PERWHEN word from Use Domain Settings, On Time and On
// Exception, and the change bits from the When Restoring choice, and back.
#pragma once

#include <cstdint>
#include <string>

namespace tageditor {

struct Persistence {
  bool use_domain = false;
  bool on_time = false;
  bool on_exception = false;
  int32_t change_status = 0;  // 0 set the change status on, 1 off
};

// "DOMAIN", "BOTH", "TIMED", "EXCEPT" or "NONE".
std::string PersistenceWord(const Persistence &persistence);
// "ON" for index 0, "OFF" for 1.
std::string ChangeBitsWord(const Persistence &persistence);
// "DOMAIN" checks use domain settings and reads nothing else.
Persistence ReadPersistence(const std::string &word, const std::string &change_bits);

}  // namespace tageditor
