// Reading an .ac file into an AC definition.
#pragma once

#include <cstdint>

#include "model/model.h"

// Sets def's file name when it has none, finds ac/<file name> along install_dir and reads it
// with ac_parse while install_dir is the installation directory in force; 0, -1 on a read
// or syntax error (reported), -2 when the file is not found.
int32_t ac_read_file(const char* install_dir, const char* file_name, QVCFG_ACDEF* def);

// Parses the file at path into def; 0, or -1 (the file could not be opened, or a reported
// error). On -1 def keeps only its file name, map entry, task and title of before.
int32_t ac_parse(const char* path, QVCFG_ACDEF* def);

// The installation directory whose key and #define files the reading uses; null outside a
// reading (the directories of QORV are used then).
const char* ac_install_dir_in_force();
