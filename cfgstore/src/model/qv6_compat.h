// The process-wide compatibility switch and the two rules that read it with QV6COMPAT.
#pragma once

// Sets the switch (non-zero = on); answers the value given.
int qv6_compat_set(int on);

// The switch as last set; off at start.
bool qv6_compat_on();

// True when tables get no automatic row-id column: QV6COMPAT is "true" or "yes", or it is
// unset and the switch is on. Any other value of QV6COMPAT keeps the column.
bool qv6_compat_omits_rowid();

// True when the type table's element-length column is SEGELEMSIZ rather than SEGELEMLEN:
// QV6COMPAT is "true" or "yes", or the switch is on, whatever QV6COMPAT holds.
bool qv6_compat_uses_segelemsiz();
