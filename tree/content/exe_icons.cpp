/*
 * Gives a program's icon a place in an image list by adding a stock image under the key and then
 * replacing its picture, so a key already present is refreshed in place. AddTaskIcon uses the
 * program's path as the key.
 */
#include "exe_icons.h"

#include "com/error.h"
#include "host/QorvTree.h"
#include "host/passing_over.h"
#include "qvfs/fs.h"

namespace qorvtree {

forms::ListImage *LoadExeIcon(forms::ImageList &ImageList, const std::string &QorvDir, const std::string &ExePath,
                              const std::string &Key) {
  try {
    forms::ListImages &images = ImageList.get_ListImages();
    forms::ListImage *image = images.find(Key);
    if (image == nullptr) {
      image = &images.Add(0, Key, forms::LoadPicture(qvfs::resolve_case(QorvDir + "/bin/qvcm.ico")));
    }
    // Index counts from 1, while ReplaceIcon counts from 0.
    const int32_t position = image->Index() - 1;
    forms::Picture icon = forms::file_icon(ExePath);
    // The two are joined without a separator, so ExePath must bring its own leading slash.
    if (icon.empty()) icon = forms::file_icon(QorvDir + ExePath);
    if (images.ReplaceIcon(position, std::move(icon)) < 0) {
      images.Remove(com::Variant(Key));
      return nullptr;
    }
    return image;
  } catch (const com::Error &) {
    return nullptr;
  }
}

void QorvTree::AddTaskIcon(const std::string &ExePath, const std::string &QorvDir) {
  passing_over([&] {
    if (surface_) LoadExeIcon(surface_->TreeIcons, QorvDir, ExePath, ExePath);
  });
}

}  // namespace qorvtree
