// State shared by the build-identification files and their display texts.
#pragma once

#include <cstdint>

#include "build_id.h"

namespace build_id {

// True when the record is there and carries the magic.
inline bool valid(const BUILD_ID* id) { return id != nullptr && id->magic == BUILD_ID_MAGIC; }

// The key of an index of the build-type and stage tables (index 0 outside them).
const char* type_key(int32_t index);
const char* stage_key(int32_t index);

// Sets the status of the last operation.
void set_status(int32_t status);

// A heap copy of text (null without memory).
char* heap_copy(const char* text);

}  // namespace build_id
