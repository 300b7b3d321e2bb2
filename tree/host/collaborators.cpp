// The outside objects the tree works with, made at run time when its properties are initialised
// or read: each one that cannot be made stays empty, and the parts that use it fail in their own
// error handling.
#include <array>

#include "QorvTree.h"
#include "passing_over.h"
#include "com/basic.h"
#include "com/create.h"
#include "interfaces/ao_event_hub.h"

namespace qorvtree {
namespace {

constexpr std::array<const char *, 9> built_in_hidden_tasks = {"object",   "type",    "xref",     "domain", "global",
                                                               "gclasses", "gconfig", "uclasses", "ndisp"};

template <class I>
com::Ptr<I> created(const char *progid) {
  try {
    return com::create<I>(progid);
  } catch (const com::Error &) {
    return nullptr;
  }
}

com::Ptr<com::IDispatch> created_object(const char *progid) {
  try {
    return com::CreateObject(progid).object();
  } catch (const com::Error &) {
    return nullptr;
  }
}

bool holds_key(com::Collection &collection, const std::string &key) {
  try {
    collection.get_Item(com::Variant(key));
    return true;
  } catch (const com::Error &) {
    return false;
  }
}

}  // namespace

void QorvTree::SetUpCollaborators() {
  if (!user_mode()) return;
  mFileRoutines = created<qv::IFileRoutines>("QorvLibrary.cFileRoutines");
  mRecordPath = created<qv::IRecordPath>("QorvCDBObjects.cRecordPath");
  mStringProcessing = created<qv::IStringProcessing>("QorvLibrary.CStringProcessing");

  if (!mHiddenTasks) mHiddenTasks = com::make<com::Collection>();
  for (const char *task : built_in_hidden_tasks) {
    if (!holds_key(*mHiddenTasks, task)) mHiddenTasks->Add(com::Variant(task), com::Variant(task));
  }
  mLoadedApplications = com::make<com::Collection>();
  mAORoots = com::make<com::Collection>();

  if (QorvMenuControl) {
    passing_over([&] { QorvMenuControl->put_NodeClassKey(node_classes_key); });
    passing_over([&] { QorvMenuControl->put_RootSelector(qv::machine_hive); });
    passing_over([&] { QorvMenuControl->put_ContextMenuKey(context_menus_key); });
    passing_over([&] { QorvMenuControl->put_RootSelector(qv::machine_hive); });
  }

  mNodeClasses = created<qv::INodeClasses>("QorvContextMenus.QorvNodeClasses");
  if (mNodeClasses) passing_over([&] { mNodeClasses->Load(qv::machine_hive, node_classes_key); });
  passing_over([&] { RemoveTableFieldMappings(); });
  mViewDomain = qv::qtSharedOnly;
  passing_over([&] { fill_tree_icons(); });
  mActionObjects = com::make<com::Collection>();
  mClipboard = created_object("QorvLibrary.QVClipBoard");
  mCommands = created_object("QorvCommands.QVCommands");
  register_with_relay();
}

// The node builders name images by key, so the icons are copied once, keys in lower case.
void QorvTree::fill_tree_icons() {
  com::Ptr<qv::IQorvIcons> icons = com::create<qv::IQorvIcons>("QorvLibrary.cQorvIcons");
  forms::ImageList &images = surface_->TreeIcons;
  images.get_ListImages().Clear();
  for (int32_t i = 1; i <= icons->get_Count(); ++i) {
    images.get_ListImages().Add(0, com::LCase(icons->get_Key(i)), forms::Picture{icons->get_Picture(i)});
  }
  images.MaskColor = icons->get_MaskColor();
  surface_->Tree.put_ImageList(&images);
}

// A control registers once: a registration made before goes first, so that each notice reaches
// it once and the relay keeps no reference to it from an earlier set-up.
void QorvTree::register_with_relay() {
  end_relay_registration();
  mNSEventHub = created<qv::INSEventHub>(qv::ao_event_hub_progid);
  if (!mNSEventHub) return;
  passing_over([&] {
    com::Variant self(dispatch());
    mNSEventHub->Register(self);
  });
}

void QorvTree::end_relay_registration() {
  if (!mNSEventHub) return;
  passing_over([&] { mNSEventHub->Unregister(mNSEventID); });
  mNSEventHub = nullptr;
  mNSEventID.clear();
}

}  // namespace qorvtree
