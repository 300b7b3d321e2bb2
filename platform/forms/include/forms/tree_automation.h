// The tree view's nodes as automation objects, for a control that hands them to its container
// (its Nodes, SelectedItem, DropHighlight and HitTest) and takes them back. A node gives the same
// object each time it is asked, so Basic's Is compares nodes; an object whose node was removed
// raises 35605 "Control has been deleted" at every use.
#pragma once

#include <cstdint>
#include <string>

#include "com/enumerator.h"
#include "com/member_table.h"
#include "com/variant.h"

namespace forms {

class Node;
class TreeView;

class INode : public com::IDispatch {
 public:
  QV_COM_INTERFACE("{3D0E6B51-7A84-4C2E-9B1F-6E2A1C4D8F01}")
  // The default member.
  virtual std::string get_Text() = 0;
  virtual void put_Text(const std::string &text) = 0;
  virtual std::string get_Key() = 0;
  // 35602 when another node has the key.
  virtual void put_Key(const std::string &key) = 0;
  virtual com::Variant get_Tag() = 0;
  virtual void put_Tag(const com::Variant &tag) = 0;
  virtual com::Variant get_Image() = 0;
  // 35601 when the tree's image list lacks the key.
  virtual void put_Image(const com::Variant &image) = 0;
  virtual com::Variant get_ExpandedImage() = 0;
  virtual void put_ExpandedImage(const com::Variant &image) = 0;
  virtual bool get_Expanded() = 0;
  // A change fires the tree's Expand or Collapse.
  virtual void put_Expanded(bool expanded) = 0;
  virtual bool get_Checked() = 0;
  virtual void put_Checked(bool checked) = 0;
  virtual bool get_Selected() = 0;
  virtual void put_Selected(bool selected) = 0;
  virtual int32_t get_Index() = 0;
  virtual int32_t get_Children() = 0;
  // Nothing where there is none.
  virtual com::Ptr<INode> get_Parent() = 0;
  virtual com::Ptr<INode> get_Child() = 0;
  virtual com::Ptr<INode> get_Next() = 0;
  virtual com::Ptr<INode> get_Previous() = 0;
  virtual com::Ptr<INode> get_FirstSibling() = 0;
  virtual com::Ptr<INode> get_LastSibling() = 0;
  virtual std::string get_FullPath() = 0;
  virtual void EnsureVisible() = 0;
};

class INodes : public com::IDispatch {
 public:
  QV_COM_INTERFACE("{3D0E6B52-7A84-4C2E-9B1F-6E2A1C4D8F01}")
  // Every argument optional: a root node at the end without Relative; Relationship defaults to
  // the next sibling (tvwNext); Image and ExpandedImage are image-list keys or indexes.
  virtual com::Ptr<INode> Add(const com::Variant &relative, const com::Variant &relationship, const com::Variant &key,
                              const com::Variant &text, const com::Variant &image,
                              const com::Variant &expanded_image) = 0;
  // The default member: by key (a String) or index; 35601 when there is none.
  virtual com::Ptr<INode> get_Item(const com::Variant &index) = 0;
  virtual int32_t get_Count() = 0;
  // Removes the node with its descendants.
  virtual void Remove(const com::Variant &index) = 0;
  virtual void Clear() = 0;
  // The nodes in index order.
  virtual com::Ptr<com::IEnumVariant> get_NewEnum() = 0;
};

// The object of node, the same each time; Nothing for nullptr.
com::Ptr<INode> node_object(Node *node);
// The object of tree's Nodes, the same each time.
com::Ptr<INodes> nodes_object(TreeView &tree);
// The node that object stands for, nullptr for Nothing; 35605 when it was removed, 13 for an
// object that is no node of this process.
Node *node_of(const com::Ptr<INode> &object);

}  // namespace forms
