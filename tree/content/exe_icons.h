// The icons of the programs that program tasks run, in the tree's image list.
#pragma once

#include <string>

#include "forms/image_list.h"

namespace qorvtree {

// The image keyed Key with the desktop's small icon of ExePath (else of QorvDir
// & ExePath); an image made for it starts as the installation's bin/qvcm.ico.
// nullptr, with no image keyed Key left, when no icon is found; nullptr on any
// error.
forms::ListImage *LoadExeIcon(forms::ImageList &ImageList, const std::string &QorvDir, const std::string &ExePath,
                              const std::string &Key);

}  // namespace qorvtree
