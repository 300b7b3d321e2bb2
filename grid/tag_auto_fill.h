// The tag auto-fill list that the grid places under a tag cell while it is edited: the
// operations the grid uses, by role. NoTagAutoFill answers nothing and changes nothing, for a
// grid whose list is not there (it is never visible, so the keys pass through).
#pragma once

#include <functional>
#include <string>

#include "com/object.h"
#include "com/variant.h"

namespace qorvgrid {

class TagAutoFill {
 public:
  virtual ~TagAutoFill() = default;
  virtual void put_InstallationDirectory(const std::string &directory) = 0;
  // Before a table is shown: the grid's server object, the installation and application
  // directories and the table's domain.
  virtual void PrepareForTable(com::Variant &server, std::string &installation, const std::string &application,
                               const std::string &domain) = 0;
  // Shows the list at a cell (twips in the grid control); left and top may be moved.
  virtual void ShowAt(float &left, float &top, float width, const std::string &text, const com::Variant &field,
                      int32_t open_upwards) = 0;
  virtual void Filter(const std::string &text) = 0;
  virtual float ListHeight() const = 0;
  virtual bool Visible() const = 0;
  virtual void TakeHighlighted() = 0;
  virtual void Hide() = 0;
  virtual void HighlightPrevious() = 0;
  virtual void HighlightNext() = 0;
  // Raised when the user picks a tag: its name and attribute text.
  std::function<void(const std::string &tag_name, const std::string &attribute_text)> TagChosen;
};

class NoTagAutoFill final : public TagAutoFill {
 public:
  void put_InstallationDirectory(const std::string &) override {}
  void PrepareForTable(com::Variant &, std::string &, const std::string &, const std::string &) override {}
  void ShowAt(float &, float &, float, const std::string &, const com::Variant &, int32_t) override {}
  void Filter(const std::string &) override {}
  float ListHeight() const override { return 0; }
  bool Visible() const override { return false; }
  void TakeHighlighted() override {}
  void Hide() override {}
  void HighlightPrevious() override {}
  void HighlightNext() override {}
};

}  // namespace qorvgrid
