// A form that holds a tree view with its image list, for the tests of the tree's model.
#pragma once

#include "forms/form.h"
#include "forms/image_list.h"
#include "forms/tree_view.h"

namespace forms::testing {

class TreeHost final : public Form {
 public:
  TreeHost() : Form("frmHost") {}
  ImageList images{*this, "imlImages"};
  TreeView tree{*this, "tvwTree"};
};

}  // namespace forms::testing
