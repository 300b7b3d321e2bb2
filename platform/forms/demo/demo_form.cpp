/*
 * Builds a form around a small fixed tree and keeps its other controls in step with it through
 * event handlers. Loading fills the pictures, buttons, nodes and grid titles, then connects the
 * handlers. A clicked node refills the grid and the first status panel; a check or an added node
 * is logged and recounted into the progress bar and the "count" panel. The tree itself holds the
 * state, apart from a counter that numbers added nodes.
 */
#include "demo_form.h"

#include "com/variant.h"

namespace formsdemo {
namespace {

struct Item {
  const char *parent, *key, *text, *image;
};

// A parent's row must stand before its children's, because Form_Load adds the rows in this order
// and refers to the parent by key. An empty parent makes a root.
constexpr Item plant[] = {
    {"", "plant", "North plant", "plant"},
    {"plant", "line1", "Line 1", "folder"},
    {"line1", "p101", "Pump P-101", "device"},
    {"line1", "v12", "Valve V-12", "device"},
    {"plant", "line2", "Line 2", "folder"},
    {"line2", "t3", "Tank T-3", "device"},
    {"line2", "lt3", "Level LT-3", "device"},
};

}  // namespace

DemoForm::DemoForm(std::string icons_dir) : Form("frmDemo"), icons_dir_(std::move(icons_dir)) {}

void DemoForm::design() {
  put_Caption("Plant overview");
  Move(0, 0, 9720, 6045);
  StartUpPosition = forms::start_centre_screen;
  tbrMain.Move(0, 0, 9600, 420);
  tvwPlant.Move(120, 480, 3600, 4200);
  tvwPlant.Checkboxes = true;
  grdTags.Move(3840, 480, 5640, 2400);
  lstEvents.Move(3840, 3000, 2760, 1680);
  fraOptions.Move(6720, 3000, 2760, 1680);
  fraOptions.put_Caption("Options");
  chkAlarms.Move(120, 240, 2400, 300);
  chkAlarms.put_Caption("&Alarms");
  chkTrends.Move(120, 600, 2400, 300);
  chkTrends.put_Caption("&Trends");
  prgChecked.Move(120, 4800, 9360, 240);
  sbrMain.Move(0, 5160, 9600, 360);
}

void DemoForm::Form_Load() {
  // The pictures go in first, under the keys that the buttons and nodes below name. Each key is
  // also the base name of its file.
  for (const char *name : {"folder", "folder_open", "device", "plant"}) {
    imlIcons.get_ListImages().Add(0, name, forms::LoadPicture(icons_dir_ + "/" + name + ".bmp"));
  }
  tvwPlant.put_ImageList(&imlIcons);
  tbrMain.put_ImageList(&imlIcons);
  tbrMain.add_button(0, "add", "Add a device", com::Variant("device"));
  tbrMain.add_button(0, "", "", com::Variant(), forms::tbr_separator);
  tbrMain.add_button(0, "expand", "Expand all", com::Variant("folder_open"));
  tbrMain.add_button(0, "collapse", "Collapse all", com::Variant("folder"));

  for (const Item &item : plant) {
    com::Variant relative = *item.parent == '\0' ? com::Variant::missing() : com::Variant(item.parent);
    forms::Node &node = tvwPlant.get_Nodes().Add(relative, forms::tvw_child, item.key, item.text, com::Variant(item.image));
    // Compared as std::string, since == on the bare pointers would compare addresses instead of
    // characters.
    if (std::string(item.image) == "folder") node.put_ExpandedImage(com::Variant("folder_open"));
    node.put_Expanded(true);
  }

  grdTags.put_Cols(3);
  grdTags.put_Rows(1);
  grdTags.put_FixedCols(0);
  grdTags.put_TextMatrix(0, 0, "Tag");
  grdTags.put_TextMatrix(0, 1, "Type");
  grdTags.put_TextMatrix(0, 2, "Value");
  grdTags.put_ColWidth(0, 2400);
  grdTags.put_ColWidth(1, 1200);
  grdTags.put_ColWidth(2, 1800);

  forms::Panel &status = sbrMain.Panels(1);
  status.AutoSize = forms::sbr_spring;
  // The 7 is the number of rows in plant, written by hand, so it must change with the table;
  // count_checked later replaces the text with real counts.
  sbrMain.add_panel("count", "0 of 7 checked").Width = 1800;
  sbrMain.add_panel("caps").Style = forms::sbr_caps;

  tvwPlant.NodeClick = [this](forms::Node &node) { show_tags(node); };
  tvwPlant.NodeCheck = [this](forms::Node &node) {
    log((node.get_Checked() ? "Checked " : "Unchecked ") + node.get_Text());
    count_checked();
  };
  tbrMain.ButtonClick = [this](forms::Button &button) {
    if (button.get_Key() == "add") add_item();
    // Runs after every button, but only "expand" and "collapse" change anything. Node indexes
    // start at 1.
    for (int32_t index = 1; index <= tvwPlant.get_Nodes().Count(); ++index) {
      if (button.get_Key() == "expand") tvwPlant.get_Nodes().Item(index).put_Expanded(true);
      if (button.get_Key() == "collapse") tvwPlant.get_Nodes().Item(index).put_Expanded(false);
    }
  };
  chkAlarms.Click = [this] { log(chkAlarms.get_Value() ? "Alarms shown" : "Alarms hidden"); };
  chkTrends.Click = [this] { log(chkTrends.get_Value() ? "Trends shown" : "Trends hidden"); };
  // Comes after the handlers are set, so that the click can reach show_tags and fill the grid for
  // p101 from the start.
  tvwPlant.user_click_node(tvwPlant.get_Nodes().Item(com::Variant("p101")));
}

void DemoForm::show_tags(forms::Node &node) {
  // Cutting back to one row drops the previous node's tags and keeps the titles in row 0.
  grdTags.put_Rows(1);
  for (const char *suffix : {".PV", ".SP", ".ALM"}) {
    std::string type = std::string(suffix) == ".ALM" ? "Digital" : "Analog";
    // Tabs separate the columns: node p101 gives "p101.PV", "Analog" and "42.5" in its first row.
    grdTags.AddItem(node.get_Key() + suffix + "\t" + type + "\t" + (type == "Digital" ? "0" : "42.5"));
  }
  sbrMain.put_panel_text(1, node.FullPath());
}

void DemoForm::add_item() {
  forms::Node *selected = tvwPlant.get_SelectedItem();
  if (selected == nullptr) return;
  // The counter only grows, so each added node gets a key of its own: new1, new2 and so on.
  std::string key = "new" + std::to_string(++added_);
  forms::Node &node = tvwPlant.get_Nodes().Add(com::Variant(selected->get_Key()), forms::tvw_child, key,
                                               "Device " + std::to_string(added_), com::Variant("device"));
  selected->put_Expanded(true);
  log("Added " + node.get_Text());
  // The total has changed even though no check did: with 2 checked, the share falls from 2 of 7 to
  // 2 of 8, which is 25 percent.
  count_checked();
}

void DemoForm::count_checked() {
  forms::Nodes &nodes = tvwPlant.get_Nodes();
  int32_t checked = 0;
  for (int32_t index = 1; index <= nodes.Count(); ++index) checked += nodes.Item(index).get_Checked() ? 1 : 0;
  // With 2 of 7 nodes checked this gives about 28.6. The division relies on the tree having at
  // least one node, which holds once plant is loaded.
  prgChecked.put_Value(100.0f * static_cast<float>(checked) / static_cast<float>(nodes.Count()));
  sbrMain.put_panel_text(com::Variant("count"), std::to_string(checked) + " of " + std::to_string(nodes.Count()) + " checked");
}

void DemoForm::log(const std::string &line) {
  lstEvents.AddItem(line);
  // List indexes start at 0, so the count less one selects the entry just added.
  lstEvents.put_ListIndex(lstEvents.ListCount() - 1);
}

}  // namespace formsdemo
