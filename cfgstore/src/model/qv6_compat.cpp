/*
 * Combines a process-wide switch with the environment variable QV6COMPAT, which is read anew
 * whenever a rule needs it.
 */
#include "model/qv6_compat.h"

#include <cstdlib>

#include "model/model_text.h"

namespace {

bool compat_switch = false;

// -1 when QV6COMPAT is unset, 1 when it says "true" or "yes", else 0.
int compat_environment() {
  const char* value = std::getenv("QV6COMPAT");
  if (value == nullptr) return -1;
  return text_equal_nocase(value, "true") || text_equal_nocase(value, "yes") ? 1 : 0;
}

}  // namespace

int qv6_compat_set(int on) {
  compat_switch = on != 0;
  return on;
}

bool qv6_compat_on() { return compat_switch; }

bool qv6_compat_omits_rowid() {
  int environment = compat_environment();
  // With QV6COMPAT "no" and the switch on, this answers false while qv6_compat_uses_segelemsiz
  // answers true.
  return environment == -1 ? compat_switch : environment == 1;
}

bool qv6_compat_uses_segelemsiz() { return compat_environment() == 1 || compat_switch; }
