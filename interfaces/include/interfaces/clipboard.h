// QorvLibrary.QVClipBoard: the clipboard as the tree and the grid use it: the numbers and names
// of the formats on it, the data of a named format as text, and plain text.
#pragma once

#include <cstdint>
#include <string>

#include "com/member_table.h"

namespace qv {

inline constexpr const char *clipboard_progid = "QorvLibrary.QVClipBoard";

class IQVClipBoard : public com::IDispatch {
 public:
  QV_COM_INTERFACE("{4F2A6C1E-8B3D-4E57-A0C9-6D1B2E7F3A58}")
  // The registered number of a format name (names match in any case), the same in every
  // program of the user; as a 16-bit value, so that numbers from 0xC000 up read negative.
  virtual int16_t GetFormatID(const std::string &format_name) = 0;
  // The formats now on the clipboard, a text array from 1 (upper bound 0 when it is empty): a
  // registered format by its name, a predefined one as "#<number>".
  virtual com::Variant FormatNames() = 0;
  // The data of the named format as text, zero bytes left out (a node format begins with one);
  // "" when the clipboard holds none of it.
  virtual std::string GetFormatText(const std::string &format_name) = 0;
  virtual void Clear() = 0;
  virtual void SetText(const std::string &text) = 0;
  // The plain text on the clipboard, "" when there is none.
  virtual std::string GetText() = 0;
};

}  // namespace qv
