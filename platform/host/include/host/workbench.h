// The workbench's logic, without its window: the namespace pane (a plug-in control, the tree by
// default) and the plug-in frames on the right, opened through the workbench's ICWFrame or the
// pane's events, and closed in the order the plug-ins rely on. The window (platform/host/ui)
// shows the forms of the pane and of the frames and calls the user's actions here.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "com/object.h"
#include "forms/form.h"
#include "host/control_site.h"
#include "interfaces/host_plugins.h"

namespace host {

// The machine value naming the pane's class, and the user key of its properties.
inline constexpr std::string_view workbench_key = "Software\\Haldrex\\Quorvane\\Config Workbench";
inline constexpr std::string_view pane_value = "NamespacePane";
inline constexpr std::string_view default_pane_progid = "QorvTreeLib.QorvTree";
inline constexpr std::string_view pane_properties_key = "Software\\Haldrex\\Quorvane\\Config Workbench\\Namespace Pane";

// Why a frame or the workbench closes, as QueryUnload is told.
inline constexpr int32_t unload_by_user = 0;
inline constexpr int32_t unload_by_workbench = 1;

class FrameSite;
class HostFrame;
class TreeEventSink;

// One plug-in in the workbench: the pane, a frame in a tab (a control of this process, sited on
// the frame's form) or a frame of another process (its own window; no tab).
class PlugInFrame {
 public:
  PlugInFrame(std::string prog_id, com::Ptr<com::IDispatch> object, std::string caption);
  ~PlugInFrame();
  PlugInFrame(const PlugInFrame &) = delete;
  PlugInFrame &operator=(const PlugInFrame &) = delete;

  const std::string &prog_id() const { return prog_id_; }
  const std::string &caption() const { return caption_; }
  void set_caption(std::string caption);
  com::Ptr<com::IDispatch> object() const { return object_; }
  com::Ptr<qv::ICWPlugIn> plug_in() const;
  // A control of this process shown on the frame's form; else the frame has no form.
  bool sited() const { return site_ != nullptr; }
  forms::Form *form() const;
  // The container object of the frame (CONTAINERHANDLE), Nothing without a form.
  com::Ptr<com::IDispatch> container_object() const;
  // An extender of the control on the frame's form, Nothing without a form.
  com::Ptr<com::IDispatch> extender() const;

  // Sites the control on a new form of this frame and gives it its properties: the stored
  // ones when bag has any, else its initial ones. False when it is no control of this process.
  bool site(const PropertyBag *bag = nullptr);
  // QueryUnload of the plug-in; false when it keeps the frame.
  bool query_unload(int32_t mode);
  // Lets the plug-in go: WriteProperties (into bag, when given), the container object becomes
  // Nothing, the surface is hidden, SetSite(nullptr), then the last reference.
  void release(PropertyBag *bag = nullptr);

 private:
  std::string prog_id_, caption_;
  com::Ptr<com::IDispatch> object_;
  std::unique_ptr<FrameSite> site_;
};

class Workbench {
 public:
  struct Options {
    std::string ads_path = "HALDREXNS://";
    std::string qorv, qvapp;
  };
  explicit Workbench(Options options);
  ~Workbench();
  Workbench(const Workbench &) = delete;
  Workbench &operator=(const Workbench &) = delete;

  // Makes the pane: its class from the machine settings, sited, its properties, frame and Show.
  void open_pane();
  PlugInFrame *pane() const { return pane_.get(); }
  const std::string &pane_progid() const { return pane_progid_; }
  const std::string &status_text() const { return status_; }

  // The frames, in the order they were opened; current() the one in front.
  const std::vector<std::unique_ptr<PlugInFrame>> &frames() const { return frames_; }
  PlugInFrame *current() const { return current_; }
  void bring_to_front(PlugInFrame &frame);

  // ICWFrame, as the workbench's frame object answers it.
  com::Ptr<com::IDispatch> create_plug_in_frame(const std::string &prog_id, const std::string &caption,
                                                const std::string &path, bool cache_enable,
                                                const std::string &caption_template, bool &new_window, bool &handled);
  void set_frame_caption(int32_t hwnd, const std::string &caption);
  int32_t main_window_handle() const { return main_window_; }
  void set_main_window_handle(int32_t handle) { main_window_ = handle; }
  // The object plug-ins get through SetCWFrame.
  com::Ptr<com::IDispatch> frame_object() const;

  // The pane's events.
  void create_new_tree(const std::string &ads_path);
  void create_control(const std::string &prog_id, const std::string &caption, com::Ptr<com::IDispatch> &control,
                      com::Ptr<com::IDispatch> &container);

  // Closing: false when a plug-in kept its frame (and the workbench).
  bool close_frame(PlugInFrame &frame, int32_t mode = unload_by_user);
  bool close_all(int32_t mode = unload_by_user);
  // Closes every frame and the pane, whose properties are stored for the next start.
  bool exit();

  // Frames came, went or changed their captions, or another one is in front.
  std::function<void()> FramesChanged;

 private:
  PlugInFrame &add_frame(std::unique_ptr<PlugInFrame> frame);
  // A frame of the pane's class showing ads_path; nullptr when it cannot be made.
  PlugInFrame *open_tree(const std::string &ads_path);
  // SetCWFrame, ClearProperties and each required property the workbench knows, then Show; a
  // failure goes to the status text.
  void start_tree(qv::ICWPlugIn &plug_in, const std::string &ads_path);
  void stop_listening();
  void changed() const;

  Options options_;
  std::string pane_progid_, status_;
  std::unique_ptr<PlugInFrame> pane_;
  com::Variant pane_events_;
  int32_t pane_cookie_ = 0;
  std::vector<std::unique_ptr<PlugInFrame>> frames_;
  PlugInFrame *current_ = nullptr;
  int32_t main_window_ = 0;
  com::Ptr<HostFrame> frame_object_;
  com::Ptr<TreeEventSink> event_sink_;
};

}  // namespace host
