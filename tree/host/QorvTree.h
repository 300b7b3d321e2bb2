// QorvTreeLib.QorvTree, the configuration tree control: the namespace branch the host hands it
// and, below each application, the application's configuration, loaded level by level. This
// class is the control's life in its container (creation, properties, collaborators, release),
// its public members and the interfaces it offers the host and the namespace relay. Members
// whose behaviour is still to come raise 445 naming themselves; every one is virtual, so a test
// can stand in for it.
#pragma once

#include <memory>
#include <string>
#include <vector>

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

// How a loader's procedure takes a run-time error: its name, whether it puts the mouse pointers
// back, whether it is the loader of an application directory.
struct LoaderErrorHandling {
  const char *procedure = "";
  bool resets_pointers = false;
  bool loads_directory = false;
};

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

  // The value of Switch ("-E", "-A", "-F", "-S") in a task's command line.
  std::string ExecSwitchValue(const std::string &ExecString, const std::string &Switch);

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

  // The node model: tags, adding, emptying and removing nodes, and the collections that follow
  // them.
  com::Variant BuildNodeTag(const com::Ptr<qv::INodeClass> &NodeClassObject, bool Loaded, const std::string &Item4,
                            const std::string &Item2, const std::string &Item3, const std::string &Item5,
                            const std::string &Item6, const std::string &Item7,
                            const com::Variant &Item8 = com::Variant::missing());
  void SetNodeTagItem(forms::Node &N, const std::string &Value, int32_t Index);
  void SetNodeViewDomain(forms::Node &N, int32_t Domain);
  void MarkNodeLoaded(forms::Node &N);
  void MarkNodeUnloaded(forms::Node &N);
  bool IsNodeLoaded(const forms::Node &N);
  // "" for no node, a node without tag or any error.
  static std::string NodeClass(const forms::Node *N);
  // Tag item Index as text; 13 for a node without tag.
  static std::string TagItem(const forms::Node &N, int32_t Index);
  // Adds the node, or updates the node that has Key already; Nothing when it cannot be added.
  forms::Node *AddNodeToTree(const com::Variant &Relative, const com::Variant &Relationship, const com::Variant &Key,
                             const com::Variant &Text, const com::Variant &Tag,
                             const com::Variant &Image = com::Variant::missing(),
                             const com::Variant &ExpandedImage = com::Variant::missing(),
                             bool add_placeholder = false);
  void AddPlaceHolder(forms::Node *N);
  void ClearChildNodes(forms::Node *N, bool add_placeholder);
  void RemoveNode(forms::Node *N);
  std::string ReturnTableDisplayFields(const std::string &TableName);
  void RegisterApplicationNode(forms::Node &N);
  void RegisterAORoot(forms::Node &N);

  // The lookups of node keys and tags.
  forms::Node *FindParentNode(const std::string &StartingKey, const std::string &NodeClassKey,
                              const std::string &ADsClass = "");
  // 35601 for a key no node has.
  std::string ReturnQvappPath(const std::string &start_key);
  com::Variant ReturnQvappIDs(const com::Variant &application);
  com::Variant FindRecordPathNodes(const std::string &pathString);
  std::string ReturnRecordNodeKey(const std::string &path_text, const std::string &application_key);
  std::string ReturnTaskGroupPath(const std::string &TaskName);
  std::string ReturnAOEventNodes(const std::string &application);
  std::string ReturnADsClass(const forms::Node &N);
  com::Ptr<qv::IFields> ReturnFields(const std::string &Path, std::string &TableName);
  static std::string ProperCase(const std::string &Text);

  // How the loaders react to a run-time error; LoaderError keeps the reaction, shows its message
  // and answers whether the loader goes on (raising again where the reaction passes it on).
  ErrorReaction EvaluateError(int32_t ErrNumber, const std::string &Description, const std::string &Source,
                              const std::string &ProcedureName);
  bool LoaderError(const com::Error &error, const LoaderErrorHandling &handling);

  // The namespace branch: the node of one namespace object below ParentKey (at the top level
  // when it is empty), a container's children on its first expansion, the parent of a path,
  // the keys of the namespace nodes of one class, and a rename through the namespace.
  void LoadADsChildren(const com::Ptr<qv::IADs> &ADsObj, const std::string &ParentKey, bool ShowLoading);
  void ExpandADsNode(forms::Node &N);
  static std::string ParentADsPath(const std::string &AdsPath);
  com::Variant ReturnADsClassNodeKeys(const std::string &ADsClass);
  void RenameADsNode(const std::string &NewName);
  // Stores and announces the view domain of N's application (of the selected node's without N).
  virtual void ChangeViewDomain(const com::Ptr<forms::INode> &N, int32_t NewDomainView);

  // The application branch: the server connection, made once, the first content of an
  // application node added from the namespace, its application-object branch and instance folder.
  void ConnectServer();
  void LoadApplicationNode(forms::Node *N);
  void LoadAOBranch(const std::string &ParentKey);
  void AddInstanceFolder(const std::string &ApplicationKey);

  // The application-object branch: the template server, made once with its event object, the
  // folders and templates filled on expansion, the node builders the change events reuse, and
  // the instance folder with its objects and numbered instances.
  void ConnectAOServer();
  void ExpandAOFolder(const std::string &NodeKey);
  void ExpandTVarFolder(const std::string &NodeKey);
  forms::Node *AddAONode(const std::string &ParentKey, const com::Ptr<qv::IAOObject> &AO);
  forms::Node *AddTVarNode(const std::string &ParentKey, const com::Ptr<qv::IAOTVariable> &TV, bool IsAppConstant);
  std::string ReturnAOContainerID(const std::string &NodeKey);
  static bool IsAOContainerNode(const forms::Node *N);
  void ExpandAOInstanceFolder(const std::string &NodeKey);
  forms::Node *AddAOInstanceObjectNode(const std::string &ParentKey, const com::Ptr<qv::IAOIObject> &AOIObj);
  forms::Node *AddAOInstanceNodes(const std::string &ParentKey, const com::Ptr<qv::IAOInstance> &Instance,
                                  const com::Ptr<qv::IAOIObject> &AOIObj);
  std::string FormatAONodeText(const com::Ptr<qv::IAOIObject> &AOIObj, const std::string &FieldList,
                               const std::string &Delimiter, const com::Ptr<qv::IAOInstance> &Instance);

  // The task groups: the group of each task (upper-case name -> caption) and the captions from
  // element 1, read once per control.
  void LoadTaskGroups();
  std::string ReadTaskGroupCaption(const std::string &GroupNumber);
  // The tasks of an application or task-group node, and the icon of a program task's program.
  void LoadTasks(forms::Node *N);
  void AddTaskIcon(const std::string &ExePath, const std::string &QorvDir);

  // Operations of the control's other parts.
  virtual void ExecuteStandardCommand(const std::string &Command, const com::Ptr<forms::INode> &N);
  // Removes the obsolete "Field Mappings" properties of the table node class.
  void RemoveTableFieldMappings();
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
  // The string helper's split, parts from 1 as a list.
  std::vector<std::string> SplitText(const std::string &text, const std::string &separator);
  com::Ptr<qv::IRecordPath> ParsedRecordPath(const std::string &path_text);
  // The existing nodes of NodeKey, else those that show TablePath.
  std::vector<forms::Node *> NodesToSwitch(const std::string &NodeKey, const std::string &TablePath);
  bool HasImage(const std::string &IconKey) const;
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
