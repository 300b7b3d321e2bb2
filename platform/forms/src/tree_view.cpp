// The tree view and its nodes.
#include "forms/tree_view.h"

#include <algorithm>

#include "com/basic.h"
#include "com/error.h"
#include "forms/image_list.h"
#include "tree_display.h"

namespace forms {

// alive_ is set only once node_object has made an automation object; clearing the shared pointer
// is what makes that object's later calls fail with 35605.
Node::~Node() {
  if (alive_) *alive_ = nullptr;
}

void Node::put_Text(std::string text) {
  text_ = std::move(text);
  tree_->node_changed();
}

void Node::put_Image(const com::Variant &image) {
  // Looked up before the assignment, so an image that the list refuses with an error leaves the
  // old one in place.
  tree_->check_image(image);
  image_ = image;
  tree_->node_changed();
}

void Node::put_ExpandedImage(const com::Variant &image) {
  tree_->check_image(image);
  expanded_image_ = image;
  tree_->node_changed();
}

Node *Node::FirstSibling() {
  Node *node = this;
  while (node->previous_ != nullptr) node = node->previous_;
  return node;
}

// Read from the tail pointer that link and unlink maintain, so it takes one step, unlike
// FirstSibling, which walks back.
Node *Node::LastSibling() { return parent_ != nullptr ? parent_->last_child_ : tree_->nodes_.last_root_; }

// Setting the state it already has does nothing, so Expand and Collapse are raised only on a real
// change. The handler runs after the new state is stored and the view has been told.
void Node::put_Expanded(bool expanded) {
  if (expanded == expanded_) return;
  expanded_ = expanded;
  tree_->node_changed();
  auto &event = expanded ? tree_->Expand : tree_->Collapse;
  if (event) event(*this);
}

int32_t Node::depth() const {
  int32_t ancestors = 0;
  for (Node *ancestor = parent_; ancestor != nullptr; ancestor = ancestor->parent_) ++ancestors;
  return ancestors;
}

void Node::put_Checked(bool checked) {
  checked_ = checked;
  tree_->node_changed();
}

bool Node::get_Selected() const { return tree_->get_SelectedItem() == this; }

void Node::put_Selected(bool selected) {
  if (selected) tree_->put_SelectedItem(this);
  else if (get_Selected()) tree_->put_SelectedItem(nullptr);
}

// Opens the ancestors from the parent up to the root but leaves the node's own state alone. Each
// ancestor that was closed raises Expand.
void Node::EnsureVisible() {
  for (Node *ancestor = parent_; ancestor != nullptr; ancestor = ancestor->parent_) ancestor->put_Expanded(true);
}

// Builds the path from the node upwards by putting each ancestor in front: for C under B under A
// with the separator "/", it goes from "C" to "B/C" to "A/B/C".
std::string Node::FullPath() const {
  std::string path = text_;
  for (Node *ancestor = parent_; ancestor != nullptr; ancestor = ancestor->parent_) {
    path = ancestor->text_ + tree_->PathSeparator + path;
  }
  return path;
}

Nodes::~Nodes() {
  if (alive_) *alive_ = nullptr;
}

Node &Nodes::Add(const com::Variant &relative, int16_t relationship, const std::string &key, const std::string &text,
                 const com::Variant &image, const com::Variant &expanded_image) {
  if (relationship < tvw_first || relationship > tvw_child) com::raise(com::err::invalid_call);
  // Without a relative node the new one becomes a root. The lookup and the checks after it come
  // before the insert, so an error in any of them leaves the tree unchanged.
  Node *beside = relative.is_missing() || relative.is_empty() ? nullptr : &Item(relative);
  items_.check_unused(key);
  if (!image.is_missing()) tree_.check_image(image);
  if (!expanded_image.is_missing()) tree_.check_image(expanded_image);
  // New nodes go to the end of the collection wherever they are placed in the tree, so index order
  // is the order of adding, not the order of rows.
  Node &made = items_.insert(static_cast<size_t>(Count()), key);
  made.tree_ = &tree_;
  made.text_ = text;
  if (!image.is_missing()) made.image_ = image;
  if (!expanded_image.is_missing()) made.expanded_image_ = expanded_image;
  link(made, beside, relationship);
  tree_.node_changed();
  return made;
}

void Nodes::link(Node &node, Node *relative, int16_t relationship) {
  // The last of each run of siblings is kept, so that adding at the end costs the same however
  // many siblings there are.
  Node *parent = relative == nullptr || relationship == tvw_child ? relative : relative->parent_;
  // References to the stored pointers, so the same assignments below update either the root list
  // or a parent's child list.
  Node *&head = parent == nullptr ? first_root_ : parent->first_child_;
  Node *&tail = parent == nullptr ? last_root_ : parent->last_child_;
  // The tail stands for tvw_last, tvw_child and a missing relative. For example, with siblings A
  // and C, tvw_previous beside C gives after = A, so the new node's next is C and both neighbours
  // are pointed at it; beside A, after is null and the new node becomes the head.
  Node *after = tail;  // nullptr: the first among the siblings
  if (relationship == tvw_first) after = nullptr;
  else if (relative != nullptr && relationship == tvw_next) after = relative;
  else if (relative != nullptr && relationship == tvw_previous) after = relative->previous_;
  node.parent_ = parent;
  node.previous_ = after;
  node.next_ = after == nullptr ? head : after->next_;
  if (node.next_ != nullptr) node.next_->previous_ = &node;
  else tail = &node;
  if (after == nullptr) head = &node;
  else after->next_ = &node;
  if (parent != nullptr) ++parent->children_;
}

// Takes the node out of its siblings' chain and its parent's count. Its own children stay linked
// beneath it, which drop relies on to reach the whole subtree.
void Nodes::unlink(Node &node) {
  Node *&head = node.parent_ == nullptr ? first_root_ : node.parent_->first_child_;
  Node *&tail = node.parent_ == nullptr ? last_root_ : node.parent_->last_child_;
  if (node.previous_ != nullptr) node.previous_->next_ = node.next_;
  else head = node.next_;
  if (node.next_ != nullptr) node.next_->previous_ = node.previous_;
  else tail = node.previous_;
  if (node.parent_ != nullptr) --node.parent_->children_;
  node.previous_ = node.next_ = nullptr;
}

// Gathers the subtree with children ahead of their parent and clears a selection or drop highlight
// that points into it. Nothing leaves the collection here, because the loop still has to read
// child->next_.
void Nodes::drop(Node &node, std::vector<Node *> &gone) {
  for (Node *child = node.first_child_; child != nullptr; child = child->next_) drop(*child, gone);
  if (tree_.selected_ == &node) tree_.selected_ = nullptr;
  if (tree_.drop_highlight_ == &node) tree_.drop_highlight_ = nullptr;
  node.tree_ = nullptr;
  gone.push_back(&node);
}

// Costs the nodes removed, not the tree: the collection counts the positions again when one is
// next asked.
void Nodes::Remove(const com::Variant &key_or_index) {
  // Resolved before anything is altered, so a key or index that Item refuses leaves the tree as it
  // was.
  Node &node = Item(key_or_index);
  unlink(node);
  std::vector<Node *> gone;
  drop(node, gone);
  for (Node *each : gone) items_.drop(*each);
  tree_.node_changed();
}

// The root pointers, selection and highlight are reset along with the collection, since they would
// otherwise still point at nodes it no longer holds.
void Nodes::Clear() {
  items_.Clear();
  first_root_ = last_root_ = nullptr;
  tree_.selected_ = tree_.drop_highlight_ = nullptr;
  tree_.node_changed();
}

TreeView::TreeView(Container &parent, std::string name, int16_t index)
    : Control(parent, std::move(name), index), nodes_(*this) {}

void TreeView::put_SelectedItem(Node *node) {
  selected_ = node;
  changed();
}

void TreeView::put_DropHighlight(Node *node) {
  drop_highlight_ = node;
  changed();
}

// Counts changes to the nodes themselves. Selection and drop highlight call changed() alone, so
// they leave revision_ as it is.
void TreeView::node_changed() {
  ++revision_;
  changed();
}

// The lookup is made only for the error it may raise; its result is dropped. A missing or empty
// image, or a tree without an image list, passes unchecked.
void TreeView::check_image(const com::Variant &image) const {
  if (image.is_missing() || image.is_empty() || image_list_ == nullptr) return;
  image_list_->get_ListImages().Item(image);
}

// Lists rows from top to bottom: a node, then its children if it is expanded, then its next
// sibling. The lambda receives itself as self because it can't name itself to recurse.
std::vector<Node *> TreeView::shown_nodes() const {
  std::vector<Node *> shown;
  auto walk = [&](auto &self, Node *first) -> void {
    for (Node *node = first; node != nullptr; node = node->Next()) {
      shown.push_back(node);
      if (node->get_Expanded()) self(self, node->Child());
    }
  };
  walk(walk, nodes_.first_root());
  return shown;
}

Node *TreeView::HitTest(int32_t x, int32_t y) const {
  Node *node = nullptr;
  auto *display = dynamic_cast<const TreeDisplay *>(view());
  // The display's answer comes first, even when it reports a row with no node at that point; the
  // count below serves only when there is no display or its rows are not current.
  if (display != nullptr && display->node_at(x, y, node)) return node;
  // Needed before the division: a small negative y would round to 0 and hit the first row. With
  // rows of 300 and an indentation of 200, y = 650 gives row 2, the third, and a node of depth 1
  // there is hit from x = 400.
  if (y < 0) return nullptr;
  std::vector<Node *> shown = shown_nodes();
  size_t row = static_cast<size_t>(y / row_height());
  if (row >= shown.size()) return nullptr;
  // Each level is indented once more, roots too (they have their expand buttons left of them).
  return x >= (shown[row]->depth() + 1) * Indentation ? shown[row] : nullptr;
}

// Needs a selected node and no edit under way. BeforeLabelEdit can refuse by leaving a nonzero
// cancel.
void TreeView::StartLabelEdit() {
  if (selected_ == nullptr || editing_) return;
  int16_t cancel = 0;
  if (BeforeLabelEdit) BeforeLabelEdit(cancel);
  editing_ = cancel == 0;
  changed();
}

// Returns whether an edit is open now, so it is also true for one that had already been started.
bool TreeView::user_begin_label_edit() {
  if (LabelEdit == tvw_automatic && get_Enabled()) StartLabelEdit();
  return editing_;
}

void TreeView::user_end_label_edit(std::string text) {
  if (!editing_ || selected_ == nullptr) return;
  // Cleared before AfterLabelEdit runs, so a second end or cancel arriving from the handler is
  // ignored. The selection is tested again afterwards because the handler may have removed it.
  editing_ = false;
  int16_t cancel = 0;
  if (AfterLabelEdit) AfterLabelEdit(cancel, text);
  if (cancel == 0 && selected_ != nullptr) selected_->put_Text(std::move(text));
  changed();
}

void TreeView::user_cancel_label_edit() {
  if (!editing_) return;
  editing_ = false;
  changed();
}

// OLECompleteDrag is raised even if no drag ran, with drop_none, as when OLEStartDrag leaves no
// allowed effect or there is no display.
void TreeView::OLEDrag() {
  DataObject data;
  int32_t allowed = drop_copy | drop_move;
  if (OLEStartDrag) OLEStartDrag(data, allowed);
  int32_t effect = drop_none;
  auto *display = dynamic_cast<TreeDisplay *>(view());
  if (display != nullptr && allowed != drop_none) effect = display->run_drag(data, allowed);
  if (OLECompleteDrag) OLECompleteDrag(effect);
}

void TreeView::user_click_node(Node &node) {
  if (!get_Enabled()) return;
  // Selected first, so that handlers of NodeClick and then Click already find this node in
  // SelectedItem.
  put_SelectedItem(&node);
  if (NodeClick) NodeClick(node);
  fire(Click);
}

void TreeView::user_double_click(int32_t x, int32_t y) {
  if (!get_Enabled() || !user_message(wm_lbuttondblclk)) return;
  // Hit-tested before DblClick, since its handler may change the rows under the point.
  Node *node = HitTest(x, y);
  if (node != nullptr) put_SelectedItem(node);
  fire(DblClick);
  if (node != nullptr && node->tree() == this && node->Child() != nullptr) node->put_Expanded(!node->get_Expanded());
}

void TreeView::user_click_check(Node &node) {
  if (!get_Enabled() || !Checkboxes) return;
  // The box shows the new state before NodeCheck runs.
  node.put_Checked(!node.get_Checked());
  if (NodeCheck) NodeCheck(node);
}

void TreeView::user_toggle(Node &node) {
  if (get_Enabled()) node.put_Expanded(!node.get_Expanded());
}

// False when the key code is zero once KeyDown has run, and user_message answers the same way for
// its message after the hook.
bool TreeView::user_key_down(int16_t key_code, int16_t shift) {
  if (KeyDown) KeyDown(key_code, shift);
  return key_code != 0;
}

void TreeView::user_mouse(MouseAction action, int16_t button, int16_t shift, int32_t x, int32_t y) {
  if (!get_Enabled()) return;
  auto &event = action == MouseAction::down ? MouseDown : action == MouseAction::move ? MouseMove : MouseUp;
  if (event) event(button, shift, x, y);
}

// Stays true when there is no OLEGiveFeedback handler.
bool TreeView::user_drag_feedback(int32_t effect) {
  bool default_cursors = true;
  if (OLEGiveFeedback) OLEGiveFeedback(effect, default_cursors);
  return default_cursors;
}

// Without a handler the offered effect is returned unchanged; a tree that takes no drops answers
// drop_none and raises no event.
int32_t TreeView::user_drag_over(DataObject &data, int32_t effect, int16_t button, int16_t shift, int32_t x,
                                 int32_t y, int16_t state) {
  if (!takes_drops()) return drop_none;
  if (OLEDragOver) OLEDragOver(data, effect, button, shift, x, y, state);
  return effect;
}

int32_t TreeView::user_drop(DataObject &data, int32_t effect, int16_t button, int16_t shift, int32_t x, int32_t y) {
  if (!takes_drops()) return drop_none;
  OLEDragDrop(data, effect, button, shift, x, y);
  return effect;
}

bool TreeView::user_message(int32_t message) {
  if (message_hook) message_hook(message);
  return message != 0;
}

}  // namespace forms
