// Trimming of the values that the checks compare.
#pragma once

#include <string>

// The text without its trailing blanks ("" for null).
inline std::string val_trailing_trimmed(const char* text) {
    std::string value = text != nullptr ? text : "";
    const size_t end = value.find_last_not_of(' ');
    value.erase(end == std::string::npos ? 0 : end + 1);
    return value;
}

// The text without its leading and trailing blanks ("" for null).
inline std::string val_trimmed(const char* text) {
    const std::string value = val_trailing_trimmed(text);
    const size_t begin = value.find_first_not_of(' ');
    return begin == std::string::npos ? std::string() : value.substr(begin);
}
