// _QorvTree, the default interface of the configuration tree control QorvTreeLib.QorvTree: its
// 51 members in the interface's order, with their dispatch ids, and the two enumerations of its
// type library. Nodes, SelectedItem, DropHighlight and HitTest hand out the tree view's node
// objects (forms/tree_automation.h). The member table lives with the control (tree/host).
#pragma once

#include <string>

#include "com/member_table.h"
#include "forms/tree_automation.h"
#include "interfaces/namespace_objects.h"
#include "interfaces/qorv7defns.h"
#include "interfaces/qorv_tree.h"

namespace qv {

// The view domain of an application's tasks: the second name has the lower-case prefix.
enum QorvViewDomain : int32_t {
  // get_ViewDomain and put_ViewDomain carry these as plain int32_t, so the numbers themselves are
  // the contract; renumbering an entry would change what existing callers ask for.
  QTSharedAndUser = 0,  // both domain levels below each task
  qtSharedOnly = 1,     // the SHARED domain only, no domain level
  QTUserOnly = 2,       // the USER domain only, no domain level
};

// Declared by the type library; no member takes it.
enum QorvTreeActionType : int32_t {
  QTLoadTasks = 0,
  QTLoadRecords = 1,
};

// Virtual slots follow declaration order, so inserting or moving a member shifts those after it
// for callers that go through the vtable. Arguments taken by non-const reference need a variable
// of exactly that type, and an implementation may write to it.
class I_QorvTree : public com::IDispatch {
 public:
  QV_COM_INTERFACE("{88FD13E6-3D7B-11D4-91AF-0050DA2B1839}")
  virtual com::Ptr<forms::INodes> get_Nodes() = 0;
  virtual com::Ptr<forms::INode> get_SelectedItem() = 0;
  // putref assigns the object itself, not the value of its default member. The pointer is passed
  // by reference, so the caller's own Ptr can be changed by the call.
  virtual void putref_SelectedItem(com::Ptr<forms::INode> &node) = 0;
  virtual bool get_UseTaskGroups() = 0;
  virtual void put_UseTaskGroups(bool &value) = 0;
  virtual std::string get_Qvapp() = 0;
  virtual void put_Qvapp(std::string &value) = 0;
  virtual std::string get_Qorv() = 0;
  virtual void put_Qorv(std::string &value) = 0;
  // Qvapp, parentkey and QvappName may come back altered, so pass copies if the originals are
  // needed afterwards; AdsPath and ServerIP are read only.
  virtual void LoadQvappTree(com::Variant &Qvapp, std::string &parentkey, com::Variant &QvappName,
                             const std::string &AdsPath, const std::string &ServerIP) = 0;
  virtual bool get_DisablePopupMenus() = 0;
  virtual void put_DisablePopupMenus(bool &value) = 0;
  virtual int32_t get_ViewDomain() = 0;
  // A literal or enumerator does not bind here: put_ViewDomain(qtSharedOnly) fails to compile,
  // while an int32_t variable holding 1 works. put_NumberRecords takes its number by value and
  // accepts either.
  virtual void put_ViewDomain(int32_t &value) = 0;
  virtual std::string ReturnPath(const std::string &NodeKey) = 0;
  virtual int32_t get_NumberRecords() = 0;
  virtual void put_NumberRecords(int32_t value) = 0;
  virtual com::Ptr<forms::INode> FindParentNode(const com::Variant &StartingKey, const std::string &NodeClassKey,
                                                std::string &ADsClass) = 0;
  virtual com::Ptr<IQorvTree> get_QorvObj() = 0;
  virtual void putref_QorvObj(com::Ptr<IQorvTree> &server) = 0;
  virtual void LoadAOTree(bool &UseAORoot, bool &MaskTemplateVars, std::string &ParentNode,
                          const std::string &Qvapp) = 0;
  virtual void AddAOTVars(const std::string &ParentNodeKey) = 0;
  // The answer comes in two parts, the returned string and AOMemberOut, so a string variable must
  // be supplied even when only the key is wanted.
  virtual std::string ReturnAOKey(com::Ptr<forms::INode> &N, const std::string &AOPath,
                                  std::string &AOMemberOut) = 0;
  virtual void CollapseTree() = 0;
  virtual void UpdateAllAONodes(com::Ptr<IAOObject> &ao, com::Ptr<forms::INode> &StartingNode) = 0;
  virtual void UpdateAllTVNodes(com::Ptr<IAOTVariable> &TV, com::Ptr<forms::INode> &StartingNode) = 0;
  virtual std::string NodeClass(com::Ptr<forms::INode> &N) = 0;
  virtual std::string get_ScriptsFile() = 0;
  virtual void put_ScriptsFile(std::string &value) = 0;
  virtual com::Ptr<forms::INode> get_DropHighlight() = 0;
  virtual void putref_DropHighlight(com::Ptr<forms::INode> &node) = 0;
  // The coordinates are float references like those of OLEDragOver and OLEDragDrop in
  // IQorvTreeEvents, so a sink can pass its own x and y straight on.
  virtual com::Ptr<forms::INode> HitTest(float &x, float &y) = 0;
  virtual std::string ReturnFileName(const std::string &NodeKey) = 0;
  virtual bool get_ShowAOInstances() = 0;
  virtual void put_ShowAOInstances(bool &value) = 0;
  virtual std::string ReturnQvappPath(const com::Ptr<forms::INode> &N, const std::string &Key) = 0;
  // Nothing is returned; the three Variants carry the results, so check the type each one holds
  // before converting it.
  virtual void ParseAOIKey(com::Ptr<forms::INode> &N, const std::string &AOKeyString, com::Variant &QvappOutPut,
                           com::Variant &KeyOutput, com::Variant &InstanceNumberOutput) = 0;
  virtual com::Variant ReturnPropertyValue(const std::string &PropertyName, com::Ptr<forms::INode> &N,
                                           std::string &PropertyValue, const std::string &NodeKey) = 0;
  virtual std::string ServerIP(const std::string &NodeKey) = 0;
  virtual com::Variant AllQvappIDs() = 0;
  // Sizes are in twips, 1440 to the inch: at 96 dpi a pixel is 15 twips, so a width of 4800 gives
  // 320 pixels. The result is a bare IDispatch, to be called by name or queried for a specific
  // interface.
  virtual com::Ptr<com::IDispatch> CreateInWindow(const std::string &ProgID, int32_t WindowStyle,
                                                  const std::string &Caption, const std::string &Path,
                                                  const std::string &Args, int32_t WidthTwips,
                                                  int32_t HeightTwips) = 0;
  virtual void LoadADsPath(const std::string &AdsPath, std::string &parentkey) = 0;
  virtual std::string ReturnQorvPath(const com::Ptr<forms::INode> &N, const std::string &Key) = 0;
  virtual std::string ReturnADSPath(com::Ptr<forms::INode> &N) = 0;
  virtual void UnloadADsRoot(const std::string &AdsPath) = 0;
  virtual int32_t ReadTreeDomainView(const std::string &AdsPath) = 0;
  // Writing is addressed by node but ReadTreeDomainView by path, so reading a view and then
  // changing it takes both.
  virtual void WriteTreeDomainView(com::Ptr<forms::INode> &N, int32_t newDomainView) = 0;
  virtual std::string FindQvappKey(const std::string &QvappPath) = 0;
  virtual std::string GetADsDisplayName(com::Ptr<IADs> &ADsObj) = 0;
  // All three arguments are strings, so the compiler cannot catch a swapped order; EnableNode
  // takes the same three in the same order.
  virtual void DisableNode(const std::string &NodeKey, const std::string &TablePath, const std::string &IconKey) = 0;
  virtual void EnableNode(const std::string &NodeKey, const std::string &TablePath, const std::string &IconKey) = 0;
};

}  // namespace qv
