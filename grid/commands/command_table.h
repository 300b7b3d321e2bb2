// The grid's commands as the toolbar, the popup menu and the keys reach them: one entry a
// command, with its toolbar key, its popup item's tag, its routine and its enabling test.
#pragma once

#include <string>

#include "Grid.h"

namespace qorvgrid {

struct Grid::Command {
  // The toolbar button's key, in lower case as the buttons carry it.
  const char *key;
  // The popup item's tag; "" for a command the popup does not offer.
  const char *popup_tag;
  // Runs the command; nullptr while the command is not there yet: its button and item are then
  // disabled and its keys go to the cell grid.
  void (*run)(Grid &);
  // Whether its button and item are enabled; nullptr for always.
  bool (*enabled)(Grid &);
};

}  // namespace qorvgrid
