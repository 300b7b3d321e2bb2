// The demonstration form: a plant's tree with check boxes and icons, a toolbar, a grid of the
// selected item's tags, a list of what happened, options in a frame, a progress bar of the
// checked items and a status bar.
#pragma once

#include <string>

#include "forms/common_controls.h"
#include "forms/flex_grid.h"
#include "forms/form.h"
#include "forms/image_list.h"
#include "forms/intrinsic.h"
#include "forms/tree_view.h"

namespace formsdemo {

class DemoForm final : public forms::Form {
 public:
  // icons_dir: where folder.bmp, folder_open.bmp, device.bmp and plant.bmp are.
  explicit DemoForm(std::string icons_dir);

  forms::ImageList imlIcons{*this, "imlIcons"};
  forms::Toolbar tbrMain{*this, "tbrMain"};
  forms::TreeView tvwPlant{*this, "tvwPlant"};
  forms::FlexGrid grdTags{*this, "grdTags"};
  forms::ListBox lstEvents{*this, "lstEvents"};
  forms::Frame fraOptions{*this, "fraOptions"};
  forms::CheckBox chkAlarms{fraOptions, "chkAlarms"};
  forms::CheckBox chkTrends{fraOptions, "chkTrends"};
  forms::ProgressBar prgChecked{*this, "prgChecked"};
  forms::StatusBar sbrMain{*this, "sbrMain"};

 protected:
  void design() override;
  void Form_Load() override;

 private:
  void show_tags(forms::Node &node);
  void add_item();
  void count_checked();
  void log(const std::string &line);

  std::string icons_dir_;
  int added_ = 0;
};

}  // namespace formsdemo
