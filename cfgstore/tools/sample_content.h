// The content of the sample application: its domains and tag types, a few tags, and rows of
// every configuration table that name them. Written into an open session by qvmksample.
#pragma once

#include <cstdint>
#include <string>

struct QVCFG_SESS;

// True when any table of the session's application holds a row (the reserved ones, and the
// configuration tables whose files exist); *which names the first one found.
bool sample_has_rows(QVCFG_SESS* sess, std::string* which);

// The domains SHARED (the root) and USER below it, and each domain's tag types, written
// through the table layer (the API refuses inserts into reserved tables); 0 or -1.
int32_t sample_write_domains_and_types(std::string* error);

// The tags: the array MOTOR of 4, the structure TANK of 2 with its members TANK.LEVEL and
// TANK.TEMP, and a few scalar tags, added through the API on the session's tag table; 0 or -1.
int32_t sample_write_tags(QVCFG_SESS* sess, std::string* error);

// Two to four rows of every configuration table, inserted through the API, which makes their
// cross references; 0 or -1.
int32_t sample_write_rows(QVCFG_SESS* sess, std::string* error);
