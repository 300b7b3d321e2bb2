// The system clipboard, as Basic's Clipboard object: text and bytes by format number.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "forms/data_object.h"

namespace forms::Clipboard {

void Clear();
void SetText(const std::string &text);
std::string GetText();
bool GetFormat(int16_t format);
void SetData(int16_t format, const std::string &bytes);
// 461 when the clipboard has no data of the format.
std::string GetData(int16_t format);
// The formats the clipboard holds.
std::vector<int16_t> formats();

}  // namespace forms::Clipboard
