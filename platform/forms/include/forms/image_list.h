// An image list: pictures by key or index (from 1) for the tree view and toolbar, keyed as the
// common controls' collections are (forms/keyed_items.h).
#pragma once

#include <cstdint>
#include <string>

#include "com/variant.h"
#include "forms/control.h"
#include "forms/keyed_items.h"
#include "forms/picture.h"

namespace forms {

class ListImage : public KeyedItem {
 public:
  const Picture &picture() const { return picture_; }

 private:
  friend class ListImages;
  Picture picture_;
};

class ListImages : public KeyedItems<ListImage> {
 public:
  // Adds at index (from 1; 0 for the end) under key (may be empty); 5 for an index past the end.
  ListImage &Add(int32_t index, const std::string &key, Picture picture);
  // Puts icon in place of the picture at position (from 0): the position, or -1 when there is
  // no image there or icon is empty.
  int32_t ReplaceIcon(int32_t position, Picture icon);
};

class ImageList : public Control {
 public:
  using Control::Control;
  ListImages &get_ListImages() { return images_; }
  int32_t MaskColor = 0xC0C0C0;
  int32_t ImageWidth = 16, ImageHeight = 16;
  // The picture of image key_or_index as an icon.
  Picture ExtractIcon(const com::Variant &key_or_index) { return images_.Item(key_or_index).picture(); }

 private:
  ListImages images_;
};

}  // namespace forms
