// The tree control's life in its container: the surface, Initialize, the persisted properties,
// Resize, Terminate and the container check, and the simple public properties.
#include "QorvTree.h"

#include <cstdlib>

#include "com/basic.h"
#include "com/create.h"
#include "com/late_binding.h"
#include "forms/form.h"
#include "localization/localization_functions.h"
#include "menu_cache_setting.h"
#include "passing_over.h"

namespace qorvtree {
namespace {

// getenv returns null for an unset variable, and a std::string must not be built from null. Unset
// and empty therefore look the same to the callers.
std::string environment(const char *name) {
  const char *value = std::getenv(name);
  return value != nullptr ? value : "";
}

// An event object's close notification, before it is let go.
void close_events(com::Variant &events) {
  // The variant is emptied even when Close fails, so the reference is let go in either case.
  if (events.is_object()) passing_over([&] { com::call(events, "Close"); });
  events = com::Variant();
}

}  // namespace

QorvTree::QorvTree() = default;
QorvTree::~QorvTree() = default;

bool QorvTree::user_mode() const { return site_ != nullptr && site_->UserMode(); }

void QorvTree::property_changed(const std::string &name) const {
  if (site_ != nullptr) site_->property_changed(name);
}

forms::TreeView &QorvTree::tree() const {
  if (!surface_) throw com::Error(com::err::object_not_set, module, "The tree control has no surface");
  return surface_->Tree;
}

// Order matters both ways. The surface must exist before Initialize, which reads its size, and
// Terminate runs while the site and surface are still there. The surface's handlers capture this
// object, so the surface must not outlive it.
void QorvTree::SetSite(host::ControlSite *site) {
  if (site != nullptr) {
    site_ = site;
    surface_ = std::make_unique<TreeSurface>(site->container());
    surface_->control.Resize = [this] { UserControl_Resize(); };
    surface_->control.Hide = [this] { UserControl_Hide(); };
    surface_->Tree.message_hook = [this](int32_t &message) { TreeSubClass_Message(message); };
    // A failure leaves the pointer empty and the tree is still set up, so users of QorvMenuControl
    // have to test it first.
    passing_over([&] { QorvMenuControl = com::create<qv::IQorvMenuControl>(qv::menu_control_progid); });
    UserControl_Initialize();
    return;
  }
  // Without a site there is nothing to take down, so a repeated SetSite(nullptr) does not run
  // Terminate again.
  if (site_ == nullptr) return;
  UserControl_Terminate();
  QorvMenuControl = nullptr;
  surface_.reset();
  site_ = nullptr;
}

void QorvTree::InitProperties() { UserControl_InitProperties(); }
void QorvTree::ReadProperties(const host::PropertyBag &bag) { UserControl_ReadProperties(bag); }
void QorvTree::WriteProperties(host::PropertyBag &bag) { UserControl_WriteProperties(bag); }

void QorvTree::UserControl_Initialize() {
  mMenuOpenFlag = true;
  mDesiredHeight = static_cast<float>(surface_->control.get_Height());
  mDesiredWidth = static_cast<float>(surface_->control.get_Width());
  // Fallbacks for a surface that reports no size, height and width each judged alone: a width of
  // 6000 with a height of 0 gives 6000 by 3600.
  if (mDesiredHeight <= 0) mDesiredHeight = 3600;
  if (mDesiredWidth <= 0) mDesiredWidth = 4800;
  mDefaultTaskGroupCaption = localization::LoadModuleString(module, 1051);
}

void QorvTree::UserControl_InitProperties() {
  // The starting values of a new control, set on the members directly so that no change is
  // announced. Those that are persisted match the defaults in UserControl_ReadProperties and
  // UserControl_WriteProperties; change all three together.
  Qvapp = environment("QVAPP");
  Qorv = environment("QORV");
  DisablePopupMenus = false;
  mViewDomain = qv::qtSharedOnly;
  NumberRecords = 100;
  ScriptsFile.clear();
  UseTaskGroups = true;
  ShowAOInstances = true;
  SetUpCollaborators();
}

void QorvTree::UserControl_ReadProperties(const host::PropertyBag &bag) {
  // One guard surrounds all the reads: the first one that fails skips those after it, which keep
  // the values they had, while those before it stay as read. The collaborators are set up in
  // either case.
  passing_over([&] {
    Qvapp = com::CStr(bag.ReadProperty("Qvapp", com::Variant(environment("QVAPP"))));
    Qorv = com::CStr(bag.ReadProperty("Qorv", com::Variant(environment("QORV"))));
    DisablePopupMenus = com::CBool(bag.ReadProperty("DisablePopupMenus", com::Variant(false)));
    NumberRecords = com::CLng(bag.ReadProperty("NumberRecords", com::Variant(int32_t{100})));
    ScriptsFile = com::CStr(bag.ReadProperty("ScriptsFile", com::Variant(std::string())));
    UseTaskGroups = com::CBool(bag.ReadProperty("UseTaskGroups", com::Variant(true)));
    ShowAOInstances = com::CBool(bag.ReadProperty("ShowAOInstances", com::Variant(true)));
  });
  if (menu_cache_disabled(workbench_key) && QorvMenuControl) {
    passing_over([&] { QorvMenuControl->put_MenuCache(false); });
  }
  SetUpCollaborators();
}

void QorvTree::UserControl_WriteProperties(host::PropertyBag &bag) {
  // Each default given here is the one UserControl_ReadProperties falls back on. They must agree,
  // or a value the bag leaves out as equal to its default would read back as something else.
  bag.WriteProperty("Qvapp", com::Variant(Qvapp), com::Variant(environment("QVAPP")));
  bag.WriteProperty("Qorv", com::Variant(Qorv), com::Variant(environment("QORV")));
  bag.WriteProperty("DisablePopupMenus", com::Variant(DisablePopupMenus), com::Variant(false));
  bag.WriteProperty("NumberRecords", com::Variant(NumberRecords), com::Variant(int32_t{100}));
  bag.WriteProperty("ScriptsFile", com::Variant(ScriptsFile), com::Variant(std::string()));
  bag.WriteProperty("UseTaskGroups", com::Variant(UseTaskGroups), com::Variant(true));
  bag.WriteProperty("ShowAOInstances", com::Variant(ShowAOInstances), com::Variant(true));
}

void QorvTree::UserControl_Resize() {
  passing_over([&] { tree().Move(0, 0, surface_->control.get_Width(), surface_->control.get_Height()); });
}

void QorvTree::UserControl_Hide() {
  if (DisablePopupMenus) return;
  passing_over([&] {
    // Hiding alone does not mean the end: while the container object exists, the forms, the relay
    // registration and the frame are kept.
    if (site_ == nullptr || !site_->container_object()) ClearContainerControls();
  });
}

void QorvTree::ClearContainerControls() {
  forms::unload_all(com::module_name());
  end_relay_registration();
  mFrame = nullptr;
}

// Closes the forms first and then drops the references one by one. The steps that may raise are
// guarded, so that a failure there does not keep the later members from being released.
void QorvTree::UserControl_Terminate() {
  if (!DisablePopupMenus) passing_over([] { forms::unload_all(com::module_name()); });
  passing_over([&] { ClearContainerControls(); });
  mStringProcessing = nullptr;
  mFileRoutines = nullptr;
  mRecordPath = nullptr;
  mAOServer = nullptr;
  // An event object is told to close before its reference goes, unlike the plain pointers around
  // it.
  close_events(mAOEvent);
  mServer = nullptr;
  mQorvObj = nullptr;
  close_events(mQorvEvents);
  mTableAccess = com::Variant();
  mHiddenTasks = nullptr;
  mNodeClasses = nullptr;
  mCurrentNodeClass = mParentNodeClass = mChildNodeClass = nullptr;
  mActionObjects = nullptr;
  mClipboard = mCommands = nullptr;
  mLoadedApplications = mAORoots = nullptr;
  // ClearContainerControls ends the registration as well, but not if unloading the forms raised
  // first; this call covers that case.
  end_relay_registration();
  mRenameStatus = mNSCommands = mDeleteStatus = nullptr;
}

// The simple properties: each let tells the container that its property changed.

void QorvTree::put_UseTaskGroups(bool &value) {
  UseTaskGroups = value;
  property_changed("UseTaskGroups");
}

void QorvTree::put_Qvapp(std::string &value) {
  Qvapp = value;
  property_changed("Qvapp");
}

// One trailing separator goes; the server hears the directory at run time.
void QorvTree::put_Qorv(std::string &value) {
  Qorv = value;
  // "/qorv/" becomes "/qorv", "/qorv//" keeps one separator, and a lone "/" becomes empty. Paths
  // are built as Qorv + "/bin/", so a separator left here would be doubled.
  if (!Qorv.empty() && (Qorv.back() == '\\' || Qorv.back() == '/')) Qorv.pop_back();
  // At design time only the container is told. At run time only the server is, and its refusal is
  // passed over while Qorv keeps the new value.
  if (!user_mode()) {
    property_changed("Qorv");
    return;
  }
  if (mQorvObj) passing_over([&] { mQorvObj->put_Qorv(Qorv); });
}

void QorvTree::put_DisablePopupMenus(bool &value) {
  DisablePopupMenus = value;
  property_changed("DisablePopupMenus");
}

// The view domain applies to the selected application; ChangeViewDomain stores it.
void QorvTree::put_ViewDomain(int32_t &value) {
  // A value outside the range is ignored without an error. The null node passed on stands for the
  // selected one.
  if (value < qv::QTSharedAndUser || value > qv::QTUserOnly) return;
  ChangeViewDomain(nullptr, value);
}

void QorvTree::put_NumberRecords(int32_t value) {
  // Zero and negative counts are ignored and the earlier one stays; LoadTasks hands this number to
  // the server before it opens the application.
  if (value <= 0) return;
  NumberRecords = value;
  property_changed("NumberRecords");
}

// Members called by name go to the server's default interface, as they would on the object.
void QorvTree::putref_QorvObj(com::Ptr<qv::IQorvTree> &server) {
  // The three members must change together: LoadTasks gets its session from mQorvObj and reads
  // that session's tasks through mTableAccess, so mixing two servers would pair a handle with the
  // wrong one. A null server empties mTableAccess instead of asking it for SessionHandle.
  mServer = com::query<com::IDispatch>(server);
  mQorvObj = server;
  mTableAccess = server ? com::get(com::Variant(mServer), "SessionHandle") : com::Variant();
}

void QorvTree::put_ScriptsFile(std::string &value) {
  ScriptsFile = value;
  property_changed("ScriptsFile");
}

void QorvTree::put_ShowAOInstances(bool &value) {
  ShowAOInstances = value;
  property_changed("ShowAOInstances");
}

// The tree view's own members.

com::Ptr<forms::INodes> QorvTree::get_Nodes() { return forms::nodes_object(tree()); }

com::Ptr<forms::INode> QorvTree::get_SelectedItem() { return forms::node_object(tree().get_SelectedItem()); }

void QorvTree::putref_SelectedItem(com::Ptr<forms::INode> &node) { tree().put_SelectedItem(forms::node_of(node)); }

com::Ptr<forms::INode> QorvTree::get_DropHighlight() { return forms::node_object(tree().get_DropHighlight()); }

void QorvTree::putref_DropHighlight(com::Ptr<forms::INode> &node) { tree().put_DropHighlight(forms::node_of(node)); }

com::Ptr<forms::INode> QorvTree::HitTest(float &x, float &y) {
  // The casts cut the fraction off, so 10.9 is tested as 10.
  return forms::node_object(tree().HitTest(static_cast<int32_t>(x), static_cast<int32_t>(y)));
}

}  // namespace qorvtree
