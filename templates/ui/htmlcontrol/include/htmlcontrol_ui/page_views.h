// The widgets of the HTML form controls. The program or library that shows forms with these
// controls calls register_page_views once, before its first form is shown.
#pragma once

namespace htmlcontrol::ui {

// Registers the page widget of QorvHTMLForm and QorvWebForm with the forms layer, and the
// measure of a page's laid-out size.
void register_page_views();

}  // namespace htmlcontrol::ui
