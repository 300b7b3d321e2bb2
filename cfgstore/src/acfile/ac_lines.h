// The lines of an .ac file, read after their keyword. Each answers 0, or -1 after its report.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <memory>

#include "model/model.h"
#include "model/model_build.h"

// A heap text from the reader, freed with free().
using AcText = std::unique_ptr<char, decltype(&std::free)>;
inline AcText ac_text(char* text = nullptr) { return AcText(text, &std::free); }

// Reports a fault of the model at the reader's position; answers -1.
int32_t ac_report_fault(const ModelFault& fault);

// The model's result: 0, or -1 after reporting its fault (a status, or a made record).
int32_t ac_made(int rc, const ModelFault& fault);
int32_t ac_made(const void* record, const ModelFault& fault);

// [heading <title> [, <width>]]: title stays null when the clause is absent.
int32_t ac_optional_heading(AcText& title, int32_t* width);

// A STRING into text (translated when in braces), and its raw form when raw is not null.
int32_t ac_string(AcText& text, AcText* raw = nullptr);
// A STRING followed by a COMMA.
int32_t ac_string_comma(AcText& text);
// A NUMBER followed by a COMMA.
int32_t ac_number_comma(int32_t* value);

int32_t ac_field_line(QVCFG_CDB* cdb);
int32_t ac_table_line(int32_t keyword, QVCFG_CDB* cdb, bool* rowid_omitted);
