// Allocation helpers shared by the builders of the model records.
#pragma once

#include <cstdlib>

#include "model/model.h"

// A record of type Record cleared to zero on the C heap, or null.
template <typename Record>
Record* model_cleared() {
  return static_cast<Record*>(std::calloc(1, sizeof(Record)));
}

// Appends item at the end of the list that *head begins (records linked through next).
template <typename Record>
void model_append(Record** head, Record* item) {
  while (*head != nullptr) head = &(*head)->next;
  *head = item;
}

// Three heap copies in one record; null when memory runs out (nothing is kept then).
QVCFG_TRIPLE* triple_new(const char* first, const char* second, const char* third);

// Frees the record and its texts; null is allowed.
void triple_free(QVCFG_TRIPLE* triple);

// Frees a group-title record and its texts; null is allowed.
void gtitle_free(QVCFG_GTITLE* gtitle);

// Frees an execute record and its texts; null is allowed.
void exec_free(QVCFG_EXEC* exec);
