// QorvLibrary.cQorvIcons: the tree's icon set, 16 x 16 PNG pictures on the mask colour, drawn by
// icons/draw_icons.py and read from the icon directory once per object.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <utility>
#include <vector>

#include "interfaces/string_processing.h"
#include "library_classes.h"

namespace objects {
namespace {

// The silver the pictures are drawn on, as an RGB value of the forms layer.
constexpr int32_t mask_colour = 0xC0C0C0;

class cQorvIcons final : public com::Object<cQorvIcons, qv::IQorvIcons> {
 public:
  cQorvIcons() {
    std::error_code failed;
    for (const auto &entry : std::filesystem::directory_iterator(QV_ICONS_DIR, failed)) {
      if (entry.path().extension() != ".png") continue;
      std::ifstream in(entry.path(), std::ios::binary);
      icons_.emplace_back(entry.path().stem().string(),
                          std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
    }
    std::ranges::sort(icons_);
  }

  int32_t get_Count() override { return static_cast<int32_t>(icons_.size()); }
  std::string get_Key(int32_t index) override { return at(index).first; }
  std::string get_Picture(int32_t index) override { return at(index).second; }
  int32_t get_MaskColor() override { return mask_colour; }

 private:
  const std::pair<std::string, std::string> &at(int32_t index) const {
    if (index < 1 || index > static_cast<int32_t>(icons_.size())) throw com::Error(com::err::subscript, "cQorvIcons");
    return icons_[static_cast<size_t>(index - 1)];
  }
  // Key and picture bytes, by key.
  std::vector<std::pair<std::string, std::string>> icons_;
};

}  // namespace

const com::ClassInfo qorv_icons_class{{.clsid = com::Guid::of("{B7D2E4A9-3C61-4F08-A5E2-91D06C3B7F14}"),
                                       .description = "cQorvIcons Class",
                                       .progid = "QorvLibrary.cQorvIcons",
                                       .typelib = library_typelib},
                                      &com::create_object<cQorvIcons>};

}  // namespace objects
