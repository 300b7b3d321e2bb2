// The nodes of templates and template variables: built from the objects the template server
// hands out, by the branch's expansions and again by its change events, which rebuild every
// node of a changed template or variable where it is shown.
#include "ao_keys.h"
#include "com/basic.h"
#include "host/QorvTree.h"
#include "localization/localization_functions.h"

namespace qorvtree {
namespace {

constexpr int32_t constant_data_source = 5;
constexpr int32_t system_scope = 1;

// Shown as the node's tooltip: a constant's value, else the variable's description.
std::string variable_hint(const com::Ptr<qv::IAOTVariable> &TV, bool IsAppConstant) {
  if (TV->get_VariableDataSource() != constant_data_source) return TV->get_Description();
  int32_t id = IsAppConstant ? 1013 : 1012;
  if (TV->get_DataSource()->get_Scope() == system_scope) id = 1011;
  return localization::LoadModuleString(module, id, TV->get_Value());
}

// The image of a template node: its own, else its node class's for its class name.
com::Variant template_image(const std::string &own, const com::Ptr<qv::INodeClass> &node_class, bool opened,
                            const std::string &class_name) {
  if (!own.empty()) return com::Variant(own);
  return com::Variant(opened ? node_class->OpenedIcon(class_name) : node_class->ClosedIcon(class_name));
}

}  // namespace

forms::Node *QorvTree::AddAONode(const std::string &ParentKey, const com::Ptr<qv::IAOObject> &AO) {
  forms::Node *added = nullptr;
  try {
    const bool has_no_variables = AO->get_Variables()->get_Count() <= 0;
    com::Variant own_kind = com::Variant::missing();
    mCurrentNodeClass = mNodeClasses->Item(AO->ReturnAOClass(own_kind));
    const std::string class_name = AO->get_ClassName();
    const com::Variant tag = BuildNodeTag(mCurrentNodeClass, false, class_name, "", "", "", "", "");
    const std::string id = AO->get_ID() + AO->get_Member();
    const std::string key = ParentKey == ao_appobj_root ? id : ParentKey + ao_separator + id;
    const com::Variant closed = template_image(AO->get_ClassClosedIcon(), mCurrentNodeClass, false, class_name);
    const com::Variant opened = template_image(AO->get_ClassOpenedIcon(), mCurrentNodeClass, true, class_name);
    RemoveNode(tree().get_Nodes().find(key));
    bool use_description = true, use_bullet = true;
    added = AddNodeToTree(com::Variant(ParentKey), com::Variant(forms::tvw_child), com::Variant(key),
                          com::Variant(AO->DisplayName(use_description, use_bullet)), tag, closed, opened,
                          has_no_variables);
    com::Ptr<qv::IAOTVariables> variables = AO->get_Variables();
    for (int32_t i = 1; i <= variables->get_Count(); ++i) AddTVarNode(key, variables->get_Item(com::Variant(i)), false);
  } catch (const com::Error &) {
  }
  return added;
}

forms::Node *QorvTree::AddTVarNode(const std::string &ParentKey, const com::Ptr<qv::IAOTVariable> &TV,
                                   bool IsAppConstant) {
  try {
    const std::string key = ParentKey == ao_tvars_root ? TV->get_ID() : ParentKey + ao_separator + TV->get_ID();
    mCurrentNodeClass = mNodeClasses->Item(IsAppConstant ? NC_APPCONSTANT : NC_TEMPLATE_VAR);
    const com::Variant tag =
        BuildNodeTag(mCurrentNodeClass, true, TV->get_Name(), "", "", "", variable_hint(TV, IsAppConstant), "");
    const com::Variant icon(mCurrentNodeClass->ClosedIcon(std::to_string(TV->get_DataSource()->get_Kind())));
    return AddNodeToTree(com::Variant(ParentKey), com::Variant(forms::tvw_child), com::Variant(key),
                         com::Variant(TV->get_Name()), tag, icon, icon, false);
  } catch (const com::Error &) {
    return nullptr;
  }
}

// Each child is searched in the order the children stood when the walk reached its parent: a
// rebuilt child leaves its place for the end, and the sibling after it is the next searched.
namespace {

template <class Rebuild>
void rebuild_matching(QorvTree &tree, forms::Node *N, const std::string &id, Rebuild &&rebuild) {
  if (ao_key_of(tree, N) == id) {
    rebuild(N);
    return;
  }
  forms::Node *child = N->Child();
  for (int32_t remaining = N->Children(); remaining > 0 && child != nullptr; --remaining) {
    forms::Node *next = child->Next();
    rebuild_matching(tree, child, id, rebuild);
    child = next;
  }
}

forms::Node *walk_start(forms::Nodes &nodes, const com::Ptr<forms::INode> &StartingNode) {
  return StartingNode ? forms::node_of(StartingNode) : &nodes.Item(com::Variant(ao_root));
}

}  // namespace

void QorvTree::UpdateAllAONodes(com::Ptr<qv::IAOObject> &ao, com::Ptr<forms::INode> &StartingNode) {
  try {
    rebuild_matching(*this, walk_start(tree().get_Nodes(), StartingNode), ao->get_ID(), [&](forms::Node *N) {
      const bool expanded = N->get_Expanded();
      N->put_Expanded(false);
      if (N->Parent() == nullptr) throw com::Error(com::err::object_not_set, module, "A template node has no parent");
      const std::string parent_key = N->Parent()->get_Key();
      ClearChildNodes(N, false);
      forms::Node *rebuilt = AddAONode(parent_key, ao);
      if (rebuilt == nullptr) throw com::Error(com::err::object_not_set, module, "The template node was not rebuilt");
      rebuilt->put_Expanded(expanded);
    });
  } catch (const com::Error &) {
  }
}

void QorvTree::UpdateAllTVNodes(com::Ptr<qv::IAOTVariable> &TV, com::Ptr<forms::INode> &StartingNode) {
  try {
    rebuild_matching(*this, walk_start(tree().get_Nodes(), StartingNode), TV->get_ID(), [&](forms::Node *N) {
      if (N->Parent() == nullptr) throw com::Error(com::err::object_not_set, module, "A variable node has no parent");
      AddTVarNode(N->Parent()->get_Key(), TV, false);
    });
  } catch (const com::Error &) {
  }
}

}  // namespace qorvtree
