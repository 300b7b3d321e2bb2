// The tree view: Nodes by key (exact, case counts) or index (from 1), each with its place among
// its siblings. A missing key raises 35601, a key used twice 35602.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "com/variant.h"
#include "forms/control.h"
#include "forms/data_object.h"

namespace forms {

class ImageList;
class Nodes;
class TreeView;

// Where Nodes.Add puts a node beside its relative.
inline constexpr int16_t tvw_first = 0;
inline constexpr int16_t tvw_last = 1;
inline constexpr int16_t tvw_next = 2;
inline constexpr int16_t tvw_previous = 3;
inline constexpr int16_t tvw_child = 4;

class Node {
 public:
  int32_t Index() const { return index_; }
  const std::string &get_Key() const { return key_; }
  // 35602 when another node has the key.
  void put_Key(std::string key);
  const std::string &get_Text() const { return text_; }
  void put_Text(std::string text);
  const std::string &get_Tag() const { return tag_; }
  void put_Tag(std::string tag) { tag_ = std::move(tag); }
  const com::Variant &get_Image() const { return image_; }
  // A key the tree's image list lacks raises 35601.
  void put_Image(const com::Variant &image);
  const com::Variant &get_ExpandedImage() const { return expanded_image_; }
  void put_ExpandedImage(const com::Variant &image);
  Node *Parent() const { return parent_; }
  Node *Child() const { return first_child_; }
  Node *LastSibling();
  Node *FirstSibling();
  int32_t Children() const { return children_; }
  Node *Next() const { return next_; }
  Node *Previous() const { return previous_; }
  bool get_Expanded() const { return expanded_; }
  // A change fires Expand or Collapse.
  void put_Expanded(bool expanded);
  bool get_Checked() const { return checked_; }
  // Set by code, the check fires nothing.
  void put_Checked(bool checked);
  bool get_Selected() const;
  void put_Selected(bool selected);
  // The node is shown: every ancestor expanded.
  void EnsureVisible();
  // The path of texts from the root, joined by the tree's PathSeparator.
  std::string FullPath() const;

 private:
  friend class Nodes;
  TreeView *tree_ = nullptr;
  int32_t index_ = 0;
  std::string key_, text_, tag_;
  com::Variant image_, expanded_image_;
  Node *parent_ = nullptr, *first_child_ = nullptr, *last_child_ = nullptr, *next_ = nullptr, *previous_ = nullptr;
  int32_t children_ = 0;
  bool expanded_ = false, checked_ = false;
};

class Nodes {
 public:
  explicit Nodes(TreeView &tree) : tree_(tree) {}
  // relative: a key or index, or Missing for a root node; 35601 when it names no node.
  Node &Add(const com::Variant &relative = com::Variant::missing(), int16_t relationship = tvw_last,
            const std::string &key = {}, const std::string &text = {},
            const com::Variant &image = com::Variant::missing(),
            const com::Variant &expanded_image = com::Variant::missing());
  // By key (a String) or index (a number); 35601 when there is none.
  Node &Item(const com::Variant &key_or_index) const;
  Node *find(const std::string &key) const;
  // Removes the node with its descendants.
  void Remove(const com::Variant &key_or_index);
  void Clear();
  int32_t Count() const { return static_cast<int32_t>(nodes_.size()); }
  // The first root node, or nullptr.
  Node *first_root() const { return first_root_; }

 private:
  friend class Node;
  void link(Node &node, Node *relative, int16_t relationship);
  void unlink(Node &node);
  void drop(Node &node);
  void renumber();
  TreeView &tree_;
  std::vector<std::unique_ptr<Node>> nodes_;
  std::unordered_map<std::string, Node *> by_key_;
  Node *first_root_ = nullptr, *last_root_ = nullptr;
};

// Window messages the tree passes to its message hook, which may swallow one by setting it to 0.
inline constexpr int32_t wm_hscroll = 276;
inline constexpr int32_t wm_lbuttondblclk = 515;

inline constexpr int16_t button_left = 1;
inline constexpr int16_t button_right = 2;
inline constexpr int16_t button_middle = 4;

class TreeView : public Control {
 public:
  TreeView(Container &parent, std::string name, int16_t index = -1);

  Nodes &get_Nodes() { return nodes_; }
  Node *get_SelectedItem() const { return selected_; }
  void put_SelectedItem(Node *node);
  Node *get_DropHighlight() const { return drop_highlight_; }
  void put_DropHighlight(Node *node);
  // The node at (x, y) in twips, or nullptr.
  Node *HitTest(int32_t x, int32_t y) const;
  int32_t Indentation = 285;
  bool Checkboxes = false;
  bool manual_label_edit = true;
  std::string PathSeparator = "\\";
  ImageList *get_ImageList() const { return image_list_; }
  void put_ImageList(ImageList *images) { image_list_ = images, changed(); }
  // Begins editing the selected node's label: BeforeLabelEdit may cancel it.
  void StartLabelEdit();
  bool label_editing() const { return editing_; }
  void Refresh() { changed(); }
  // Starts a drag from the tree: OLEStartDrag fills the data and the effects allowed.
  void OLEDrag();

  std::function<void(Node &)> Expand, Collapse, NodeClick, NodeCheck;
  std::function<void(int16_t button, int16_t shift, int32_t x, int32_t y)> MouseDown, MouseMove, MouseUp;
  std::function<void(int16_t &key_code, int16_t shift)> KeyDown;
  std::function<void(int16_t &cancel)> BeforeLabelEdit;
  std::function<void(int16_t &cancel, std::string &new_string)> AfterLabelEdit;
  std::function<void(DataObject &data, int32_t &allowed_effects)> OLEStartDrag;
  std::function<void(int32_t &effect, bool &default_cursors)> OLEGiveFeedback;
  std::function<void(DataObject &data, int32_t &effect, int16_t button, int16_t shift, int32_t x, int32_t y,
                     int16_t state)>
      OLEDragOver;
  std::function<void(DataObject &data, int32_t &effect, int16_t button, int16_t shift, int32_t x, int32_t y)>
      OLEDragDrop;
  std::function<void(int32_t &effect)> OLECompleteDrag;
  // Sees the window messages above before the tree handles them.
  std::function<void(int32_t &message)> message_hook;

  // The user's actions.
  void user_click_node(Node &node);
  void user_double_click_node(Node &node);
  void user_click_check(Node &node);
  void user_toggle(Node &node);
  // Ends a label edit with the text typed: AfterLabelEdit may cancel it or change the text.
  void user_end_label_edit(std::string text);
  // A key pressed on the tree: false when KeyDown swallowed it (set the code to 0).
  bool user_key_down(int16_t key_code, int16_t shift);
  void user_mouse(int kind, int16_t button, int16_t shift, int32_t x, int32_t y);
  // A drop of data at (x, y): OLEDragDrop gets it; the effect it leaves is answered.
  int32_t user_drop(DataObject &data, int32_t effect, int32_t x, int32_t y);
  // A window message reaching the tree: true when the hook let it through.
  bool user_message(int32_t message);

  // The nodes shown, from the top: those whose ancestors are all expanded.
  std::vector<Node *> shown_nodes() const;
  // The height of a row in twips, as HitTest counts it.
  int32_t row_height() const { return 255; }
  // Raises 35601 when the image list lacks image (a key), as node images do.
  void check_image(const com::Variant &image) const;
  void node_changed() const { changed(); }

 private:
  friend class Nodes;
  friend class Node;
  Nodes nodes_;
  Node *selected_ = nullptr, *drop_highlight_ = nullptr;
  ImageList *image_list_ = nullptr;
  bool editing_ = false;
};

}  // namespace forms
