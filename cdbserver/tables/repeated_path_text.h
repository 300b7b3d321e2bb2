// A record path whose text is set again and again, often to the same text.
#pragma once

#include <string>

#include "com/by_value.h"
#include "com/unknown.h"
#include "com/variant.h"
#include "interfaces/record_path.h"

namespace cdbserver {

// Setting a path's text looks on disk for the application the text begins with, which cost more
// than the rest of a row's work where a member set one text for each of a thousand rows of a
// table. The first setting of a text is kept: setting the same text again takes the path back
// to the state that setting gave, whatever was done to the path since.
class RepeatedPathText {
 public:
  explicit RepeatedPathText(com::Ptr<qv::IRecordPath> path)
      : path_(path), state_(com::query<com::IMarshalByValue>(path)) {}

  void Set(const std::string &text) {
    if (!parsed_.is_empty() && text == text_) {
      state_->load_state(parsed_);
      return;
    }
    path_->SetPathText(text);
    text_ = text;
    parsed_ = state_->save_state();
  }

 private:
  com::Ptr<qv::IRecordPath> path_;
  com::Ptr<com::IMarshalByValue> state_;
  std::string text_;
  com::Variant parsed_;  // the state that text_ gave; Empty before the first text
};

}  // namespace cdbserver
