// The objects the workbench hands out: its frame (ICWFrame), which plug-ins call back, and the
// sink of the pane's events; both let go of the workbench when it ends.
#pragma once

#include "com/object.h"
#include "host/workbench.h"
#include "interfaces/host_plugins.h"
#include "interfaces/qorv_tree_events.h"

namespace host {

// The workbench creates this object in its constructor and hands it to each plug-in through
// SetCWFrame. The pointer back is not owning: plug-ins share the object by reference count and can
// outlive the workbench, whose destructor calls forget() after releasing its frames and pane.
class HostFrame final : public com::Object<HostFrame, qv::ICWFrame> {
 public:
  explicit HostFrame(Workbench &workbench) : workbench_(&workbench) {}
  void forget() { workbench_ = nullptr; }

  // Style, position, FromMenu and the sizes change nothing: every frame fills the frames' area.
  com::Ptr<com::IDispatch> CreatePlugInFrame(const std::string &prog_id, const std::string &caption,
                                             const std::string &path, int32_t, int32_t, bool, bool &new_window,
                                             bool &handled, int32_t, int32_t, bool cache_enable,
                                             const std::string &caption_template) override;
  void SetFrameCaption(int32_t hwnd, const std::string &caption) override;
  // 0 stands for no window once the workbench has gone.
  int32_t get_MainWindowHandle() override { return workbench_ != nullptr ? workbench_->main_window_handle() : 0; }

 private:
  Workbench *workbench_;
};

// Subscribed to the pane's events by Workbench::open_pane. Two events have an effect,
// CreateControl and CreateNewTree; the empty handlers leave their by-reference arguments as the
// tree set them, so the tree goes on with its own values.
class TreeEventSink final : public com::Object<TreeEventSink, qv::IQorvTreeEvents> {
 public:
  explicit TreeEventSink(Workbench &workbench) : workbench_(&workbench) {}
  void forget() { workbench_ = nullptr; }

  void NodeClick(com::Ptr<com::IDispatch> &, int16_t &, std::string &) override {}
  void NodeDblClick(com::Ptr<com::IDispatch> &, int16_t &, std::string &) override {}
  void OLEDragOver(com::Ptr<com::IDispatch> &, int32_t &, int16_t &, int16_t &, float &, float &, int16_t &) override {}
  void OLEDragDrop(com::Ptr<com::IDispatch> &, int32_t &, int16_t &, int16_t &, float &, float &) override {}
  void OLECompleteDrag(int32_t &) override {}
  void OLEGiveFeedback(int32_t &, bool &) override {}
  void NodeMouseDown(com::Ptr<com::IDispatch> &, int16_t &, int16_t &, float &, float &, std::string &) override {}
  void NodeMouseUp(com::Ptr<com::IDispatch> &, int16_t &, int16_t &, float &, float &, std::string &) override {}
  void ProvideFeedback(const std::string &, float, float, float) override {}
  void OLEStartDrag(com::Ptr<com::IDispatch> &, int32_t &) override {}
  // control and container are answers to the tree; they stay untouched if no control could be made
  // and sited.
  void CreateControl(const std::string &prog_id, const std::string &caption, com::Ptr<com::IDispatch> &control,
                     com::Ptr<com::IDispatch> &container) override;
  // status is not written, so the tree cannot learn from it whether the new tree opened.
  void CreateNewTree(const std::string &ads_path, int32_t &status) override;

 private:
  Workbench *workbench_;
};

}  // namespace host
