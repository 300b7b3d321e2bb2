// An image list: pictures by key or index (from 1) for the tree view and toolbar. Keys compare
// exactly; a missing key or index raises 35601 "Element not found", a key used twice 35602.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "com/variant.h"
#include "forms/control.h"
#include "forms/picture.h"

namespace forms {

class ListImage {
 public:
  int32_t Index() const { return index_; }
  const std::string &get_Key() const { return key_; }
  // 35602 when another image has the key.
  void put_Key(std::string key);
  const Picture &picture() const { return picture_; }

 private:
  friend class ListImages;
  class ListImages *owner_ = nullptr;
  int32_t index_ = 0;
  std::string key_;
  Picture picture_;
};

class ListImages {
 public:
  // Adds at index (from 1; 0 or Missing for the end) under key (may be empty).
  ListImage &Add(int32_t index, const std::string &key, Picture picture);
  // By key (a String) or index (a number); 35601 when there is none.
  ListImage &Item(const com::Variant &key_or_index);
  ListImage *find(const std::string &key) const;
  void Remove(const com::Variant &key_or_index);
  void Clear();
  int32_t Count() const { return static_cast<int32_t>(images_.size()); }

 private:
  friend class ListImage;
  void renumber();
  std::vector<std::unique_ptr<ListImage>> images_;
  std::unordered_map<std::string, ListImage *> by_key_;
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

// 35601 "Element not found" / 35602 "Key is not unique in collection" from the common controls.
[[noreturn]] void raise_element_not_found();
[[noreturn]] void raise_key_not_unique();

}  // namespace forms
