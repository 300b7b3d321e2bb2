// The data model of the configuration tree control: every member that the control's parts share
// (its host contract, namespace branch, tree view events, content loaders and commands), in one
// place. The public properties keep their values in members of the same name.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "com/collection.h"
#include "com/variant.h"
#include "forms/tree_automation.h"
#include "interfaces/host_plugins.h"
#include "interfaces/namespace_events.h"
#include "interfaces/node_class.h"
#include "interfaces/qorv7defns.h"
#include "interfaces/qorv_tree.h"
#include "interfaces/qorv_tree_control.h"
#include "interfaces/record_path.h"
#include "interfaces/string_processing.h"

namespace qorvtree {

// The actions of the loaders' error evaluation: continue with the next statement, or leave the
// procedure (the application loader of a directory passes a "raise" on to its caller).
inline constexpr int32_t reaction_leave = 1;
inline constexpr int32_t reaction_continue = 3;
inline constexpr int32_t reaction_abandon = 4;
inline constexpr int32_t reaction_unknown = 5;
inline constexpr int32_t reaction_raise = 6;

// What the error evaluation chose, with the message it shows when ShowMessage.
struct ErrorReaction {
  int32_t Action = 0;
  std::string Message;
  bool ShowMessage = false;
};

struct TreeMembers {
  // The persisted properties.
  std::string Qvapp, Qorv;
  int32_t NumberRecords = 100;
  bool DisablePopupMenus = false;
  bool UseTaskGroups = true;
  bool ShowAOInstances = true;
  std::string ScriptsFile;
  int32_t mViewDomain = qv::qtSharedOnly;

  // The configuration database server (called by member name), the same object through
  // IQorvTree, the table-access control it hands out, and the session of the open application.
  com::Ptr<com::IDispatch> mServer;
  com::Ptr<qv::IQorvTree> mQorvObj;
  com::Variant mTableAccess;
  int32_t mSessionHandle = 0;
  // The configuration-change event object.
  com::Variant mQorvEvents;
  // The application-object server and its event object.
  com::Ptr<qv::IAOServer> mAOServer;
  com::Variant mAOEvent;
  // The namespace-event relay and the identifier it gave this control.
  com::Ptr<qv::INSEventHub> mNSEventHub;
  std::string mNSEventID;

  // The host frame and the namespace paths of the plug-in contract.
  com::Ptr<qv::ICWFrame> mFrame;
  std::string mPlugInADsPath, mProductADsPath, mLoadedADsPath;

  // The outside helpers.
  com::Ptr<qv::IStringProcessing> mStringProcessing;
  com::Ptr<qv::IFileRoutines> mFileRoutines;
  com::Ptr<qv::IRecordPath> mRecordPath;
  com::Ptr<qv::INodeClasses> mNodeClasses;
  // The node classes of the node being built and of its parent and children.
  com::Ptr<qv::INodeClass> mCurrentNodeClass, mParentNodeClass, mChildNodeClass;
  com::Ptr<com::IDispatch> mClipboard, mCommands;

  // The tasks no application shows, each keyed by itself.
  com::Ptr<com::Collection> mHiddenTasks;
  // The task groups: the map of task to group, the captions, and whether they are loaded.
  com::Ptr<com::Collection> mTaskGroupMap;
  std::vector<std::string> mTaskGroupCaptions;
  bool mTaskGroupsLoaded = false;
  std::string mDefaultTaskGroupCaption;
  // One entry per application node and per application-object root node, keyed by node key.
  com::Ptr<com::Collection> mLoadedApplications, mAORoots;
  ErrorReaction mLastErrorReaction;
  // Menu-action objects kept between commands.
  com::Ptr<com::Collection> mActionObjects;
  // Handed to the host frame when a plug-in window opens; False only during a default action.
  bool mMenuOpenFlag = true;
  // The size the control asks the host for, in twips.
  float mDesiredHeight = 0, mDesiredWidth = 0;

  // The tree view's and the drag handlers' state.
  com::Ptr<forms::INode> mCurrentNode;
  int16_t mMouseButton = 0;
  float mMouseX = 0, mMouseY = 0;
  bool mDragArmed = false;
  com::Ptr<forms::INode> mDragNode;
  float mDragX = 0, mDragY = 0;
  std::string mRenameKey, mRenameText;
  bool mRenameByCommand = false, mLabelEditEnded = false;
  com::Ptr<forms::INode> mDragSource, mDropTarget;

  // The namespace rename and delete objects, made on first use.
  com::Ptr<com::IDispatch> mNSCommands, mRenameStatus, mDeleteStatus;
};

}  // namespace qorvtree
