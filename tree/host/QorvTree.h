// QorvTreeLib.QorvTree, the configuration tree control: the namespace branch the host hands it
// and, below each application, the application's configuration, loaded level by level. This
// class is the control's life in its container (creation, properties, collaborators, release),
// its public members and the interfaces it offers the host and the namespace relay. Members
// whose behaviour is still to come raise 445 naming themselves; every one is virtual, so a test
// can stand in for it.
#pragma once

#include <memory>
#include <string>

#include "com/events.h"
#include "com/facet.h"
#include "com/object.h"
#include "host/control_site.h"
#include "interfaces/host_plugins.h"
#include "interfaces/menu_control.h"
#include "interfaces/namespace_events.h"
#include "interfaces/qorv_tree_control.h"
#include "interfaces/qorv_tree_events.h"
#include "tree_members.h"
#include "tree_surface.h"

namespace qorvtree {

inline constexpr char module[] = "QorvTreeLib";
inline constexpr char workbench_key[] = "Software\\Haldrex\\Quorvane\\Config Workbench";
inline constexpr char node_classes_key[] = "Software\\Haldrex\\Quorvane\\Config Workbench\\Menus\\Node Classes";
inline constexpr char context_menus_key[] = "Software\\Haldrex\\Quorvane\\Config Workbench\\Menus\\Context Menus";

class QorvTree : public com::Object<QorvTree, qv::I_QorvTree, qv::ICWPlugIn, qv::INSEvent, host::ISitedControl,
                                    com::IConnectionPointContainer>,
                 protected TreeMembers {
 public:
  QorvTree();
  ~QorvTree() override;

  // _QorvTree
  com::Ptr<forms::INodes> get_Nodes() override;
  com::Ptr<forms::INode> get_SelectedItem() override;
  void putref_SelectedItem(com::Ptr<forms::INode> &node) override;
  bool get_UseTaskGroups() override { return UseTaskGroups; }
  void put_UseTaskGroups(bool &value) override;
  std::string get_Qvapp() override { return Qvapp; }
  void put_Qvapp(std::string &value) override;
  std::string get_Qorv() override { return Qorv; }
  void put_Qorv(std::string &value) override;
  void LoadQvappTree(com::Variant &Qvapp, std::string &parentkey, com::Variant &QvappName, const std::string &AdsPath,
                     const std::string &ServerIP) override;
  bool get_DisablePopupMenus() override { return DisablePopupMenus; }
  void put_DisablePopupMenus(bool &value) override;
  int32_t get_ViewDomain() override { return mViewDomain; }
  void put_ViewDomain(int32_t &value) override;
  std::string ReturnPath(const std::string &NodeKey) override;
  int32_t get_NumberRecords() override { return NumberRecords; }
  void put_NumberRecords(int32_t value) override;
  com::Ptr<forms::INode> FindParentNode(const com::Variant &StartingKey, const std::string &NodeClassKey,
                                        std::string &ADsClass) override;
  com::Ptr<qv::IQorvTree> get_QorvObj() override { return mQorvObj; }
  void putref_QorvObj(com::Ptr<qv::IQorvTree> &server) override;
  void LoadAOTree(bool &UseAORoot, bool &MaskTemplateVars, std::string &ParentNode, const std::string &Qvapp) override;
  void AddAOTVars(const std::string &ParentNodeKey) override;
  std::string ReturnAOKey(com::Ptr<forms::INode> &N, const std::string &AOPath, std::string &AOMemberOut) override;
  void CollapseTree() override;
  void UpdateAllAONodes(com::Ptr<qv::IAOObject> &ao, com::Ptr<forms::INode> &StartingNode) override;
  void UpdateAllTVNodes(com::Ptr<qv::IAOTVariable> &TV, com::Ptr<forms::INode> &StartingNode) override;
  std::string NodeClass(com::Ptr<forms::INode> &N) override;
  std::string get_ScriptsFile() override { return ScriptsFile; }
  void put_ScriptsFile(std::string &value) override;
  com::Ptr<forms::INode> get_DropHighlight() override;
  void putref_DropHighlight(com::Ptr<forms::INode> &node) override;
  com::Ptr<forms::INode> HitTest(float &x, float &y) override;
  std::string ReturnFileName(const std::string &NodeKey) override;
  bool get_ShowAOInstances() override { return ShowAOInstances; }
  void put_ShowAOInstances(bool &value) override;
  std::string ReturnQvappPath(const com::Ptr<forms::INode> &N, const std::string &Key) override;
  void ParseAOIKey(com::Ptr<forms::INode> &N, const std::string &AOKeyString, com::Variant &QvappOutPut,
                   com::Variant &KeyOutput, com::Variant &InstanceNumberOutput) override;
  com::Variant ReturnPropertyValue(const std::string &PropertyName, com::Ptr<forms::INode> &N,
                                   std::string &PropertyValue, const std::string &NodeKey) override;
  std::string ServerIP(const std::string &NodeKey) override;
  com::Variant AllQvappIDs() override;
  com::Ptr<com::IDispatch> CreateInWindow(const std::string &ProgID, int32_t WindowStyle, const std::string &Caption,
                                          const std::string &Path, const std::string &Args, int32_t WidthTwips,
                                          int32_t HeightTwips) override;
  void LoadADsPath(const std::string &AdsPath, std::string &parentkey) override;
  std::string ReturnQorvPath(const com::Ptr<forms::INode> &N, const std::string &Key) override;
  std::string ReturnADSPath(com::Ptr<forms::INode> &N) override;
  void UnloadADsRoot(const std::string &AdsPath) override;
  int32_t ReadTreeDomainView(const std::string &AdsPath) override;
  void WriteTreeDomainView(com::Ptr<forms::INode> &N, int32_t newDomainView) override;
  std::string FindQvappKey(const std::string &QvappPath) override;
  std::string GetADsDisplayName(com::Ptr<qv::IADs> &ADsObj) override;
  void DisableNode(const std::string &NodeKey, const std::string &TablePath, const std::string &IconKey) override;
  void EnableNode(const std::string &NodeKey, const std::string &TablePath, const std::string &IconKey) override;

  // ICWPlugIn; SetCWFrame serves ICWProduct too.
  void ClearProperties() override;
  float DesiredHeightTwips() override;
  float DesiredWidthTwips() override;
  std::string GetLastError() override;
  com::Variant GetProperty(const std::string &name) override;
  com::Variant GetRequiredPropertiesList() override;
  int32_t get_hWnd() override;
  void SetProperty(const std::string &name, const com::Variant &value) override;
  int32_t SetObject(const com::Ptr<com::IDispatch> &object) override;
  int32_t Show() override;
  void QueryUnload(int32_t &cancel, int32_t unload_mode) override;
  void QuerySynchronize(int32_t &cancel, const std::string &synch_key, int32_t sync_style) override;
  void SetCWFrame(const com::Ptr<com::IDispatch> &frame) override;
  void DoSynchronize() override;
  std::string get_CaptionTemplateString() override;
  void put_CaptionTemplateString(const std::string &value) override;

  // ICWProduct, whose Show differs from the plug-in's.
  virtual std::string get_ProductADsPath();
  virtual void put_ProductADsPath(const std::string &value);
  virtual void ShowProduct();

  // INSEvent
  std::string get_ID() override { return mNSEventID; }
  void put_ID(const std::string &id) override { mNSEventID = id; }
  void PropertyChanged(std::string &ads_path, std::string &ads_class, std::string &property_name,
                       std::string &new_value, std::string &old_value) override;
  void PropertyAdded(std::string &ads_path, std::string &ads_class, std::string &property_name,
                     std::string &new_value) override;
  void PropertyDeleted(std::string &ads_path, std::string &ads_class, std::string &property_name) override;
  void AddedADsNode(std::string &ads_path, std::string &ads_class, std::string &info) override;
  void DeletedADsNode(std::string &ads_path, std::string &ads_class, std::string &info) override;
  void RenamedADsNode(std::string &old_ads_path, std::string &new_ads_name, std::string &ads_class,
                      std::string &info) override;

  // The container's calls: SetSite makes the surface and runs Initialize, SetSite(nullptr)
  // runs Terminate and lets the surface go.
  void SetSite(host::ControlSite *site) override;
  void InitProperties() override;
  void ReadProperties(const host::PropertyBag &bag) override;
  void WriteProperties(host::PropertyBag &bag) override;
  forms::UserControl *surface() override { return surface_ ? &surface_->control : nullptr; }

  com::Ptr<com::IConnectionPoint> FindConnectionPoint(const std::string &iid) override { return events_.find(iid); }
  com::IUnknown *find_interface(const com::Guid &wanted) { return wanted == qv::ICWProduct::iid ? &product_ : nullptr; }

  // The surface's child controls, nullptr before SetSite and after SetSite(nullptr).
  TreeSurface *tree_surface() const { return surface_.get(); }
  // The context-menu control on the surface; empty where its class cannot be made.
  const com::Ptr<qv::IQorvMenuControl> &menu_control() const { return QorvMenuControl; }

 protected:
  // The container's notifications.
  virtual void UserControl_Initialize();
  virtual void UserControl_InitProperties();
  virtual void UserControl_ReadProperties(const host::PropertyBag &bag);
  virtual void UserControl_WriteProperties(host::PropertyBag &bag);
  virtual void UserControl_Resize();
  virtual void UserControl_Terminate();
  // The container check: the host hides the control once its container object is gone.
  virtual void UserControl_Hide();

  virtual void SetUpCollaborators();
  // Unloads the control's forms, ends the relay registration and lets the frame go.
  virtual void ClearContainerControls();

  // Operations of the control's other parts.
  virtual void ChangeViewDomain(const com::Ptr<forms::INode> &N, int32_t NewDomainView);
  virtual void ExecuteStandardCommand(const std::string &Command, const com::Ptr<forms::INode> &N);
  virtual void RemoveTableFieldMappings();
  // Sees the tree view's horizontal scroll (276) and left double-click (515) messages; setting
  // the message to 0 swallows it.
  virtual void TreeSubClass_Message(int32_t &message);

  // The container's ambient UserMode (False without a site).
  bool user_mode() const;
  // Tells the container that a persisted property changed.
  void property_changed(const std::string &name) const;
  // The tree view; 91 once the control has no surface (after Terminate, a call through a
  // reference another object kept).
  forms::TreeView &tree() const;

 private:
  void register_with_relay();
  void end_relay_registration();
  void fill_tree_icons();

  struct Product final : com::Facet<qv::ICWProduct> {
    Product(com::IUnknown &owner, QorvTree &tree) : Facet(owner), tree_(tree) {}
    std::string get_ADsPath() override { return tree_.get_ProductADsPath(); }
    void put_ADsPath(const std::string &value) override { tree_.put_ProductADsPath(value); }
    void SetCWFrame(const com::Ptr<com::IDispatch> &frame) override { tree_.SetCWFrame(frame); }
    void Show() override { tree_.ShowProduct(); }

   private:
    QorvTree &tree_;
  };

  host::ControlSite *site_ = nullptr;
  std::unique_ptr<TreeSurface> surface_;
  com::Ptr<qv::IQorvMenuControl> QorvMenuControl;
  com::ConnectionPoints events_{qv::IQorvTreeEvents::iid};
  Product product_{*unknown(), *this};
};

// The error of a member whose behaviour is still to come.
[[noreturn]] void not_supported(const char *member);

}  // namespace qorvtree
