// Data of the clipboard and of drags: bytes by format number. Format 1 is text; a named format
// gets one number from 0xC000 up, the same in every process of the user. Format numbers pass as
// 16-bit signed values, so those from 0xC000 up read negative.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace forms {

inline constexpr int16_t cf_text = 1;

// Drop effects.
inline constexpr int32_t drop_none = 0;
inline constexpr int32_t drop_copy = 1;
inline constexpr int32_t drop_move = 2;

// The number of a format name (names match in any case), registered at first use in the table
// of the user's run-time directory (QV_RUNTIME_DIR, else XDG_RUNTIME_DIR, else /tmp).
int16_t RegisterClipboardFormat(const std::string &name);
// The name of a registered format number, or nothing for an unknown or predefined one.
std::optional<std::string> clipboard_format_name(int16_t format);
// What a format travels as between processes: "text/plain" for text,
// "application/x-quorvane-<name>" for a named one.
std::string mime_type(int16_t format);
// The format of a MIME type: text, or a named format that a process of the user registered;
// nothing for any other (the name is not registered for it).
std::optional<int16_t> format_of_mime_type(const std::string &mime);

class DataObject {
 public:
  void Clear() { data_.clear(); }
  bool GetFormat(int16_t format) const { return data_.count(format) != 0; }
  // 461 "Specified format doesn't match format of data" when the format is not there.
  const std::string &GetData(int16_t format) const;
  void SetData(int16_t format, std::string bytes) { data_[format] = std::move(bytes); }
  std::string GetText() const { return GetFormat(cf_text) ? data_.at(cf_text) : std::string(); }
  void SetText(std::string text) { SetData(cf_text, std::move(text)); }
  // The formats present, in number order.
  std::vector<int16_t> formats() const;

 private:
  std::map<int16_t, std::string> data_;
};

}  // namespace forms
