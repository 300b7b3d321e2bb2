// Private steps of the message catalogue.
#pragma once

#include <cstdint>

#include "msg_catalogue.h"

// Splits one writable catalogue line into key and text in place; 1 when it carries an entry.
int32_t msg_parse_line(char* line, char** key, char** text);
// A node with heap copies of key and text; null when memory runs out.
MSG_TREE* msg_node_new(const char* key, const char* text);
// Inserts or replaces; 1 for a new key, 0 for a replaced text, -1 when memory runs out.
int32_t msg_tree_insert(MSG_TREE** root, const char* key, const char* text);
// The process-wide root, for the library's own loads.
MSG_TREE** msg_root_slot();
// Empties the process-wide catalogue, freeing it unless a caller handed it in.
void msg_root_reset();
// Sets up the OEM character map for a console left in an OEM code page.
void msg_oem_setup();
// Builds the map for code page 437 or 850; false (no map) for any other.
bool msg_oem_select(int32_t codepage);
// The OEM map when one is built, else null: 256 entries whose low byte is the replacement.
const int32_t* msg_oem_map();
// Builds a map from (1252 code, OEM code) pairs ended by a pair with a first value of 0.
void msg_oem_build_map(const int32_t (*pairs)[2]);
