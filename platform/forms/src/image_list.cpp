// Image lists: pictures by exact key or index.
#include "forms/image_list.h"

#include "com/basic.h"
#include "com/error.h"

namespace forms {

void ListImage::put_Key(std::string key) {
  if (key == key_) return;
  if (!key.empty() && owner_->by_key_.count(key) != 0) raise_key_not_unique();
  if (!key_.empty()) owner_->by_key_.erase(key_);
  key_ = std::move(key);
  if (!key_.empty()) owner_->by_key_[key_] = this;
}

ListImage &ListImages::Add(int32_t index, const std::string &key, Picture picture) {
  if (index < 0 || index > Count() + 1) com::raise(com::err::invalid_call);
  if (!key.empty() && by_key_.count(key) != 0) raise_key_not_unique();
  auto image = std::make_unique<ListImage>();
  image->owner_ = this;
  image->key_ = key;
  image->picture_ = std::move(picture);
  ListImage &made = *image;
  auto at = index == 0 ? images_.end() : images_.begin() + (index - 1);
  images_.insert(at, std::move(image));
  if (!key.empty()) by_key_[key] = &made;
  renumber();
  return made;
}

ListImage *ListImages::find(const std::string &key) const {
  auto found = by_key_.find(key);
  return found == by_key_.end() ? nullptr : found->second;
}

ListImage &ListImages::Item(const com::Variant &key_or_index) {
  if (key_or_index.type() == com::VarType::String) {
    ListImage *found = find(key_or_index.str());
    if (found == nullptr) raise_element_not_found();
    return *found;
  }
  int32_t index = com::CLng(key_or_index);
  if (index < 1 || index > Count()) raise_element_not_found();
  return *images_[static_cast<size_t>(index - 1)];
}

void ListImages::Remove(const com::Variant &key_or_index) {
  ListImage &image = Item(key_or_index);
  if (!image.key_.empty()) by_key_.erase(image.key_);
  images_.erase(images_.begin() + (image.index_ - 1));
  renumber();
}

void ListImages::Clear() {
  images_.clear();
  by_key_.clear();
}

void ListImages::renumber() {
  int32_t index = 0;
  for (auto &image : images_) image->index_ = ++index;
}

}  // namespace forms
