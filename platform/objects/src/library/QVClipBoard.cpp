// QorvLibrary.QVClipBoard: the user's clipboard through the forms layer, its formats named as
// the tree and the grid look for them.
#include <optional>
#include <string>
#include <vector>

#include "com/array.h"
#include "forms/clipboard.h"
#include "forms/data_object.h"
#include "interfaces/clipboard.h"
#include "library_classes.h"

namespace objects {
namespace {

// Keeps nothing itself: every call goes to the forms layer, and callers use format names where
// that layer uses 16-bit numbers.
class QVClipBoard final : public com::Object<QVClipBoard, qv::IQVClipBoard> {
 public:
  int16_t GetFormatID(const std::string &format_name) override { return forms::RegisterClipboardFormat(format_name); }
  com::Variant FormatNames() override {
    std::vector<std::string> names;
    for (int16_t format : forms::Clipboard::formats()) {
      std::optional<std::string> name = forms::clipboard_format_name(format);
      // A format without a name is listed by number, so 200 gives "#200". The number is signed: an
      // id of 49161 held in 16 bits shows as "#-16375".
      names.push_back(name ? *name : "#" + std::to_string(format));
    }
    com::Array list(com::VarType::String, {{0, static_cast<int32_t>(names.size())}});
    // Names start at index 1. Index 0 holds an empty text, so the array is valid even when the
    // clipboard has no formats.
    list.set({0}, com::Variant(std::string()));
    for (size_t k = 0; k < names.size(); ++k) list.set({static_cast<int32_t>(k + 1)}, com::Variant(names[k]));
    return com::Variant(std::move(list));
  }
  std::string GetFormatText(const std::string &format_name) override {
    const int16_t format = forms::RegisterClipboardFormat(format_name);
    // A format that is not on the clipboard gives an empty text, and its data is not asked for.
    if (!forms::Clipboard::GetFormat(format)) return std::string();
    std::string text = forms::Clipboard::GetData(format);
    // Removes zero bytes anywhere in the data, not just a final terminator: the bytes 41 00 42 00
    // come out as "AB".
    std::erase(text, '\0');
    return text;
  }
  void Clear() override { forms::Clipboard::Clear(); }
  void SetText(const std::string &text) override { forms::Clipboard::SetText(text); }
  std::string GetText() override { return forms::Clipboard::GetText(); }
};

}  // namespace

const com::ClassInfo clipboard_class{{.clsid = com::Guid::of("{7C3E9A41-2D5B-4F68-B1E0-3A9D6C2F8E15}"),
                                      .description = "QVClipBoard Class",
                                      .progid = qv::clipboard_progid,
                                      .typelib = library_typelib},
                                     &com::create_object<QVClipBoard>};

}  // namespace objects
