// The message file xxtgedit.teo that the library and every tag-edit program append to: one
// message a line, its origin, the byte 0xFE and its text.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

// The byte between a message's origin and its text.
inline constexpr char TGEDIT_MSG_SEPARATOR = '\xFE';

// Opens the message file for appending; null after an Error box "tgef_create" with the path.
std::FILE* tgedit_msg_open(const std::string& path);
// Appends one message line (a newline in the text becomes a space; the line ends in CR LF);
// 0, or -1 at the first failed write.
int32_t tgedit_msg_write(std::FILE* file, const char* origin, const char* text);
// Shows each message of the file of that name in directory in a box of its own, until the
// user chooses Cancel; the number of messages, 0 when there is no file, -1 when it cannot be
// read (after a box).
int32_t tgedit_msg_show(const char* directory, const char* name);
