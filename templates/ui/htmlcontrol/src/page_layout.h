// A page's widgets, built from its document: labels for text runs, an editor for each field,
// a grid for each table. Page text goes into widgets as plain text, never as rich text.
#pragma once

#include <QWidget>
#include <vector>

#include "htmlcontrol/document.h"

namespace htmlcontrol::ui {

// The page under parent (nullptr: a window of its own, not shown); fields receives each
// field's widget by its index (nullptr for a hidden field).
QWidget *build_page(const Document &page, std::vector<QWidget *> &fields, QWidget *parent);

// Puts the values of the page's fields on their widgets.
void show_values(const Document &page, const std::vector<QWidget *> &fields);

}  // namespace htmlcontrol::ui
