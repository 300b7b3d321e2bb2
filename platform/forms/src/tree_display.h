// What a tree view's Qt view does for the model beyond showing it: the rows as they are shown
// for the hit test, and the drag loop.
#pragma once

#include <cstdint>

#include "forms/data_object.h"

namespace forms {

class Node;

class TreeDisplay {
 public:
  virtual ~TreeDisplay() = default;
  // Whether (x, y) twips falls on a row as shown; node is then the node whose label or icon is
  // there, or nullptr. False when the rows shown are not current, so the model's own count holds.
  virtual bool node_at(int32_t x, int32_t y, Node *&node) const = 0;
  // Runs the drag of data until it is dropped or given up: the effect of the drop.
  virtual int32_t run_drag(const DataObject &data, int32_t allowed_effects) = 0;
};

}  // namespace forms
