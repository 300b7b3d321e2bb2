// Keeping the reserved tables open for the life of a session: the object, type,
// cross-reference and domain tables of the application, the tag database's columns over them,
// and the application's lock registry.
#pragma once

#include <cstdint>

// Opens the reserved tables in app_dir (order object, type, xref, domain), binds the tag
// database's columns and opens the lock registry; 0. -1 when the domain AC is not loaded,
// tables are bound already, or the columns or the registry cannot be bound (the registry's
// error shown); the table layer's code of a table that cannot be opened ("notag" shown).
// Every failure leaves the tables unbound.
int32_t reserved_bind(const char* app_dir);

// Closes the lock registry and the bound reserved tables, clears the bound set and switches
// the compatibility switch off; 0.
int32_t reserved_unbind();
