// The tree view: Nodes by key (exact, case counts) or index (from 1), each with its place among
// its siblings. A missing key raises 35601, a key used twice 35602. The automation objects of
// nodes and of the collection are in forms/tree_automation.h.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "com/variant.h"
#include "forms/control.h"
#include "forms/data_object.h"
#include "forms/keyed_items.h"

namespace forms {

class ImageList;
class INode;
class INodes;
class Nodes;
class TreeView;

// Where Nodes.Add puts a node beside its relative.
inline constexpr int16_t tvw_first = 0;
inline constexpr int16_t tvw_last = 1;
inline constexpr int16_t tvw_next = 2;
inline constexpr int16_t tvw_previous = 3;
inline constexpr int16_t tvw_child = 4;

class Node : public KeyedItem {
 public:
  Node() = default;
  ~Node() override;
  Node(const Node &) = delete;
  Node &operator=(const Node &) = delete;

  const std::string &get_Text() const { return text_; }
  void put_Text(std::string text);
  // Any value: the configuration tree keeps an array of its node's data there.
  const com::Variant &get_Tag() const { return tag_; }
  void put_Tag(const com::Variant &tag) { tag_ = tag; }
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
  // The number of ancestors: 0 for a root node.
  int32_t depth() const;
  // Still in its tree (a removed node is gone with its tree's collection).
  TreeView *tree() const { return tree_; }

 private:
  friend class Nodes;
  friend com::Ptr<INode> node_object(Node *node);
  TreeView *tree_ = nullptr;
  std::string text_;
  com::Variant tag_, image_, expanded_image_;
  Node *parent_ = nullptr, *first_child_ = nullptr, *last_child_ = nullptr, *next_ = nullptr, *previous_ = nullptr;
  int32_t children_ = 0;
  bool expanded_ = false, checked_ = false;
  // The automation object handed out for the node, and what tells it the node is gone; both
  // made at the first request only.
  com::Ptr<com::IDispatch> object_;
  std::shared_ptr<Node *> alive_;
};

class Nodes {
 public:
  explicit Nodes(TreeView &tree) : tree_(tree) {}
  ~Nodes();
  Nodes(const Nodes &) = delete;
  Nodes &operator=(const Nodes &) = delete;

  // relative: a key or index, or Missing for a root node; 35601 when it names no node.
  Node &Add(const com::Variant &relative = com::Variant::missing(), int16_t relationship = tvw_last,
            const std::string &key = {}, const std::string &text = {},
            const com::Variant &image = com::Variant::missing(),
            const com::Variant &expanded_image = com::Variant::missing());
  // By key (a String) or index (a number); 35601 when there is none.
  Node &Item(const com::Variant &key_or_index) const { return items_.Item(key_or_index); }
  Node *find(const std::string &key) const { return items_.find(key); }
  // Removes the node with its descendants, at the cost of the nodes removed.
  void Remove(const com::Variant &key_or_index);
  void Clear();
  int32_t Count() const { return items_.Count(); }
  // The first root node, or nullptr.
  Node *first_root() const { return first_root_; }

 private:
  friend class Node;
  friend com::Ptr<INodes> nodes_object(TreeView &tree);
  void link(Node &node, Node *relative, int16_t relationship);
  void unlink(Node &node);
  // Marks node and its descendants gone (children first into gone).
  void drop(Node &node, std::vector<Node *> &gone);
  TreeView &tree_;
  KeyedItems<Node> items_;
  Node *first_root_ = nullptr, *last_root_ = nullptr;
  com::Ptr<com::IDispatch> object_;
  std::shared_ptr<Nodes *> alive_;
};

// Window messages the tree passes to its message hook, which may swallow one by setting it to 0.
inline constexpr int32_t wm_hscroll = 276;
inline constexpr int32_t wm_lbuttondblclk = 515;

inline constexpr int16_t button_left = 1;
inline constexpr int16_t button_right = 2;
inline constexpr int16_t button_middle = 4;

// The user's mouse actions, as MouseDown, MouseMove and MouseUp report them.
enum class MouseAction { down, move, up };

// LabelEdit: automatic, the user's click on the selected node's label starts an edit; manual,
// only StartLabelEdit does.
inline constexpr int16_t tvw_automatic = 0;
inline constexpr int16_t tvw_manual = 1;

// The State of OLEDragOver.
inline constexpr int16_t drag_enter = 0;
inline constexpr int16_t drag_leave = 1;
inline constexpr int16_t drag_over = 2;

class TreeView : public Control {
 public:
  TreeView(Container &parent, std::string name, int16_t index = -1);

  Nodes &get_Nodes() { return nodes_; }
  Node *get_SelectedItem() const { return selected_; }
  void put_SelectedItem(Node *node);
  Node *get_DropHighlight() const { return drop_highlight_; }
  void put_DropHighlight(Node *node);
  // The node whose label or icon is at (x, y) in twips, or nullptr (left of a label, on the
  // expand button, or below the last row). Where the tree is shown, its rows as shown count.
  Node *HitTest(int32_t x, int32_t y) const;
  int32_t Indentation = 285;
  bool Checkboxes = false;
  int16_t LabelEdit = tvw_automatic;
  std::string PathSeparator = "\\";
  ImageList *get_ImageList() const { return image_list_; }
  void put_ImageList(ImageList *images) { image_list_ = images, node_changed(); }
  // Begins editing the selected node's label: BeforeLabelEdit may cancel it.
  void StartLabelEdit();
  bool label_editing() const { return editing_; }
  void Refresh() { changed(); }
  // Runs a drag from the tree: OLEStartDrag fills the data and the effects allowed, the drag
  // runs where the tree is shown (OLEGiveFeedback as the effect changes), and OLECompleteDrag
  // gets the effect of the drop (none where the tree is not shown).
  void OLEDrag();

  std::function<void(Node &)> Expand, Collapse, NodeClick, NodeCheck;
  std::function<void(int16_t button, int16_t shift, int32_t x, int32_t y)> MouseDown, MouseMove, MouseUp;
  std::function<void(int16_t &key_code, int16_t shift)> KeyDown;
  std::function<void(int16_t &cancel)> BeforeLabelEdit;
  std::function<void(int16_t &cancel, std::string &new_string)> AfterLabelEdit;
  std::function<void(DataObject &data, int32_t &allowed_effects)> OLEStartDrag;
  std::function<void(int32_t &effect, bool &default_cursors)> OLEGiveFeedback;
  // The tree takes drops only where OLEDragDrop is handled.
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
  // A double-click with the left button at (x, y) twips: the message hook sees it first; when
  // it lets it through, DblClick fires and the node there is expanded or collapsed.
  void user_double_click(int32_t x, int32_t y);
  void user_click_check(Node &node);
  void user_toggle(Node &node);
  // The user's click on the selected node's label: with LabelEdit automatic it starts an edit
  // as StartLabelEdit does; true when an edit runs.
  bool user_begin_label_edit();
  // Ends a label edit with the text typed: AfterLabelEdit may cancel it or change the text.
  void user_end_label_edit(std::string text);
  // The user left the edit (Esc): the label keeps its text and AfterLabelEdit does not fire.
  void user_cancel_label_edit();
  // A key pressed on the tree: false when KeyDown swallowed it (set the code to 0).
  bool user_key_down(int16_t key_code, int16_t shift);
  // Buttons: of the press or release, or those held during a move.
  void user_mouse(MouseAction action, int16_t button, int16_t shift, int32_t x, int32_t y);
  // The effect the user's drop may have changed: OLEGiveFeedback answers whether the default
  // cursors show it.
  bool user_drag_feedback(int32_t effect);
  // Data dragged over the tree (state drag_enter, drag_over, drag_leave): the effect
  // OLEDragOver leaves of those offered.
  int32_t user_drag_over(DataObject &data, int32_t effect, int16_t button, int16_t shift, int32_t x, int32_t y,
                         int16_t state);
  // A drop of data at (x, y): OLEDragDrop gets it; the effect it leaves is answered.
  int32_t user_drop(DataObject &data, int32_t effect, int16_t button, int16_t shift, int32_t x, int32_t y);
  bool takes_drops() const { return static_cast<bool>(OLEDragDrop); }
  // A window message reaching the tree: true when the hook let it through.
  bool user_message(int32_t message);

  // The nodes shown, from the top: those whose ancestors are all expanded.
  std::vector<Node *> shown_nodes() const;
  // The height of a row in twips, as HitTest counts it where the tree is not shown.
  int32_t row_height() const { return 255; }
  // Raises 35601 when the image list lacks image (a key), as node images do.
  void check_image(const com::Variant &image) const;
  // The nodes, their texts, images, checks or expansion changed: a view shows them anew.
  void node_changed();
  // Counts the changes of node_changed, so a view knows whether what it shows is current.
  uint64_t revision() const { return revision_; }

 private:
  friend class Nodes;
  friend class Node;
  Nodes nodes_;
  Node *selected_ = nullptr, *drop_highlight_ = nullptr;
  ImageList *image_list_ = nullptr;
  bool editing_ = false;
  uint64_t revision_ = 0;
};

}  // namespace forms
