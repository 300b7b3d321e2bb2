/*
 * Passes the calls of plug-ins and of the pane's tree on to the Workbench. The callers may keep
 * these objects after the workbench has ended, so each method tests the pointer that forget()
 * clears and then does nothing or answers null.
 */
#include "host_frame.h"

namespace host {

com::Ptr<com::IDispatch> HostFrame::CreatePlugInFrame(const std::string &prog_id, const std::string &caption,
                                                      const std::string &path, int32_t, int32_t, bool,
                                                      bool &new_window, bool &handled, int32_t, int32_t,
                                                      bool cache_enable, const std::string &caption_template) {
  // Cleared before the test, so the caller gets defined values also when there is no workbench
  // left.
  new_window = false;
  handled = false;
  if (workbench_ == nullptr) return nullptr;
  return workbench_->create_plug_in_frame(prog_id, caption, path, cache_enable, caption_template, new_window, handled);
}

void HostFrame::SetFrameCaption(int32_t hwnd, const std::string &caption) {
  if (workbench_ != nullptr) workbench_->set_frame_caption(hwnd, caption);
}

void TreeEventSink::CreateControl(const std::string &prog_id, const std::string &caption,
                                  com::Ptr<com::IDispatch> &control, com::Ptr<com::IDispatch> &container) {
  if (workbench_ != nullptr) workbench_->create_control(prog_id, caption, control, container);
}

void TreeEventSink::CreateNewTree(const std::string &ads_path, int32_t &) {
  if (workbench_ != nullptr) workbench_->create_new_tree(ads_path);
}

}  // namespace host
