// HostTest.PlugIn: an in-process plug-in control for the workbench's tests. It logs every call
// of the workbench, keeps two persisted properties, and raises the tree's events on request.
// Its answers are set as plug-in properties: SYNC (QuerySynchronize's Cancel, 1 unless set),
// CANCELUNLOAD (QueryUnload's Cancel); a Show with ADSPATH "HALDREXNS://Fail" raises 432. The
// first Show of the process asks for a new tree for each path of HOSTTEST_OPEN_TABS (";"
// between them), as the tree's "Open in new tab" does, and opens the plug-in frame that
// HOSTTEST_OPEN_FRAME names ("<ProgID>;<caption>;<PATH>"), giving it PATH and QORV (of the
// environment) and showing it, as the tree's command for a table node does: pictures of the
// workbench use them.
#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <memory>
#include <utility>

#include "com/array.h"
#include "com/basic.h"
#include "com/events.h"
#include "com/library.h"
#include "forms/intrinsic.h"
#include "host/control_site.h"
#include "interfaces/host_plugins.h"
#include "interfaces/qorv_tree_events.h"
#include "test_log.h"

namespace hosttest {
namespace {

// Acts as a workbench plug-in whose dealings with the host can be read back from a log. The host
// sites it, hands it a frame and properties, shows it and later asks whether it may unload; nearly
// all of these calls write a line under the instance's own name. Properties set on it steer its
// answers, and the Raise methods fire tree events at whoever is connected and keep what comes
// back. This counter numbers the instances of the process, which keeps their lines apart in the
// one log file.
std::atomic<int> made{0};

class ITestPlugIn : public com::IDispatch {
 public:
  QV_COM_INTERFACE("{1B73EA1C-E7D0-4515-9F27-ECFE0C9B205A}")
  // The name its log lines begin with: "plugin<n>".
  virtual std::string get_LogName() = 0;
  virtual std::string get_Greeting() = 0;
  virtual void put_Greeting(const std::string &value) = 0;
  virtual void RaiseCreateNewTree(const std::string &ads_path) = 0;
  // Raises CreateControl; what the container answered stays in CreatedControl, CreatedContainer.
  virtual void RaiseCreateControl(const std::string &prog_id, const std::string &caption) = 0;
  virtual com::Ptr<com::IDispatch> get_CreatedControl() = 0;
  virtual com::Ptr<com::IDispatch> get_CreatedContainer() = 0;
};

// Greeting has one number for its getter and its setter, so a late-bound caller sees a single
// property that can be read and written.
QV_COM_TABLE(ITestPlugIn,
             QV_COM_GET(ITestPlugIn, LogName, 1),
             QV_COM_GET(ITestPlugIn, Greeting, 2),
             QV_COM_LET(ITestPlugIn, Greeting, 2),
             QV_COM_METHOD(ITestPlugIn, RaiseCreateNewTree, 3),
             QV_COM_METHOD(ITestPlugIn, RaiseCreateControl, 4),
             QV_COM_GET(ITestPlugIn, CreatedControl, 5),
             QV_COM_GET(ITestPlugIn, CreatedContainer, 6))

class TestPlugIn final : public com::Object<TestPlugIn, ITestPlugIn, qv::ICWPlugIn, host::ISitedControl,
                                            com::IConnectionPointContainer> {
 public:
  // The increment comes first, so the first instance of a process is plugin1.
  TestPlugIn() : name_("plugin" + std::to_string(++made)), hwnd_(forms::new_window_handle()) {}
  // Logged from the destructor, so the line marks the moment the last reference went, which may be
  // later than the closing of the frame.
  ~TestPlugIn() override { log("Released"); }

  std::string get_LogName() override { return name_; }
  std::string get_Greeting() override { return greeting_; }
  void put_Greeting(const std::string &value) override { greeting_ = value; }
  void RaiseCreateNewTree(const std::string &ads_path) override {
    // The event takes a status by reference, so it needs a variable to point at; the value is not
    // looked at afterwards.
    int32_t status = 0;
    std::array<com::Variant, 2> args{com::Variant(ads_path), com::Variant::ref(status)};
    events_.point(qv::IQorvTreeEvents::iid)->fire(12, args);
  }
  void RaiseCreateControl(const std::string &prog_id, const std::string &caption) override {
    // Both are emptied first, so that an event nobody answers leaves null and not the objects of
    // an earlier call.
    created_control_ = created_container_ = nullptr;
    // The last two arguments refer to the members themselves: what a handler assigns lands there
    // and stays referenced until the next call or the end of the plug-in.
    std::array<com::Variant, 4> args{com::Variant(prog_id), com::Variant(caption), com::Variant::ref(created_control_),
                                     com::Variant::ref(created_container_)};
    events_.point(qv::IQorvTreeEvents::iid)->fire(11, args);
  }
  com::Ptr<com::IDispatch> get_CreatedControl() override { return created_control_; }
  com::Ptr<com::IDispatch> get_CreatedContainer() override { return created_container_; }

  // ICWPlugIn
  void ClearProperties() override {
    log("ClearProperties");
    // This also forgets SYNC and CANCELUNLOAD, so a test has to set them after the host's own
    // ClearProperties.
    values_.clear();
  }
  float DesiredHeightTwips() override { return 3600; }
  float DesiredWidthTwips() override { return 4800; }
  std::string GetLastError() override { return {}; }
  com::Variant GetProperty(const std::string &name) override { return com::Variant(value(name)); }
  com::Variant GetRequiredPropertiesList() override {
    return com::Variant(com::Array::of(com::VarType::Variant, {com::Variant("ADSPATH"), com::Variant("QORV"),
                                                               com::Variant("QVAPP")}));
  }
  int32_t get_hWnd() override { return hwnd_; }
  void SetProperty(const std::string &name, const com::Variant &value) override {
    std::string text = com::CStr(value);
    log("SetProperty " + name + "=" + text);
    // Entries are appended, not replaced, and value() searches from the end: SYNC=0 followed by
    // SYNC=1 reads as 1. The log line keeps the name as the caller wrote it, while the stored name
    // is in upper case.
    values_.emplace_back(com::UCase(name), text);
  }
  int32_t SetObject(const com::Ptr<com::IDispatch> &) override { return 0; }
  int32_t Show() override {
    log("Show");
    // The workbench gives the pane ADSPATH, while open_frame gives PATH; an unset one is empty, so
    // joining them shows whichever was given.
    if (label_) label_->put_Caption(name_ + ": " + value("ADSPATH") + value("PATH"));
    // Thrown after the call is logged and before any tab or frame is opened; the workbench test
    // expects number and text in the status bar.
    if (value("ADSPATH") == "HALDREXNS://Fail") throw com::Error(432, "HostTest", "No namespace object is named Fail");
    static bool opened = false;
    const char *tabs = std::getenv("HOSTTEST_OPEN_TABS");
    // The flag is set before the loop starts, because a new tree may be of this same class and its
    // Show, run inside the loop, would otherwise open the tabs again without end. All instances
    // share the flag, and it stays unset while the variable is missing.
    if (tabs != nullptr && !std::exchange(opened, true)) {
      for (const std::string &path : com::Split(tabs, ";")) RaiseCreateNewTree(path);
    }
    static bool framed = false;
    const char *frame = std::getenv("HOSTTEST_OPEN_FRAME");
    // frame_ is tested before the exchange, so a Show without a frame does not use up the one
    // opening.
    if (frame != nullptr && frame_ && !std::exchange(framed, true)) open_frame(com::Split(frame, ";"));
    return 0;
  }
  void QueryUnload(int32_t &cancel, int32_t unload_mode) override {
    log("QueryUnload " + std::to_string(unload_mode));
    cancel = value("CANCELUNLOAD").empty() ? 0 : com::CLng(com::Variant(value("CANCELUNLOAD")));
  }
  void QuerySynchronize(int32_t &cancel, const std::string &synch_key, int32_t sync_style) override {
    log("QuerySynchronize " + synch_key + " " + std::to_string(sync_style));
    // The workbench tests use three answers: 0 lets the open frame follow the new path, 1 declines
    // and leaves the search to go on, and -1 ends the search with no plug-in returned.
    cancel = value("SYNC").empty() ? 1 : com::CLng(com::Variant(value("SYNC")));
  }
  void SetCWFrame(const com::Ptr<com::IDispatch> &frame) override {
    // The query gives null for an object that is not an ICWFrame, and the log then says "other".
    frame_ = com::query<qv::ICWFrame>(frame);
    log(std::string("SetCWFrame ") + (frame_ ? "ICWFrame" : "other"));
  }
  void DoSynchronize() override { log("DoSynchronize"); }
  std::string get_CaptionTemplateString() override { return caption_template_; }
  void put_CaptionTemplateString(const std::string &value) override {
    log("CaptionTemplateString=" + value);
    caption_template_ = value;
  }

  // ISitedControl
  void SetSite(host::ControlSite *site) override {
    if (site != nullptr) {
      log("SetSite");
      site_ = site;
      // The surface lives inside the site's container and starts with no size; the frame gives it
      // one later.
      surface_ = std::make_unique<forms::UserControl>(site->container(), "ucTestPlugIn");
      surface_->Move(0, 0, 0, 0);
      // The handler may capture this because the plug-in owns the surface and so outlives it.
      surface_->Hide = [this] { log(std::string("Hide container=") + container_state()); };
      // A line of text, so that a picture of the workbench shows which plug-in is where.
      label_ = std::make_unique<forms::Label>(*surface_, "lblShown");
      label_->put_Caption(name_);
      // 120 is left free on both sides, so a width of 4800 gives a label of 4560; below 240 the
      // width stays at 0 and does not turn negative.
      surface_->Resize = [this] { label_->Move(120, 120, std::max(0, surface_->get_Width() - 240), 300); };
      return;
    }
    // Logged before anything is let go, since container_state() reads site_. The label then goes
    // before the surface it was made on.
    log(std::string("SetSite(Nothing) container=") + container_state());
    label_.reset();
    surface_.reset();
    site_ = nullptr;
  }
  void InitProperties() override { log("InitProperties"); }
  void ReadProperties(const host::PropertyBag &bag) override {
    greeting_ = com::CStr(bag.ReadProperty("Greeting", com::Variant("Hello")));
    count_ = com::CLng(bag.ReadProperty("Count", com::Variant(int32_t{0})));
    log("ReadProperties Greeting=" + greeting_ + " Count=" + std::to_string(count_));
  }
  void WriteProperties(host::PropertyBag &bag) override {
    log("WriteProperties");
    // The defaults passed here match those in ReadProperties. A value equal to its default is not
    // stored, so changing one side alone would alter what a missing entry means.
    bag.WriteProperty("Greeting", com::Variant(greeting_), com::Variant("Hello"));
    bag.WriteProperty("Count", com::Variant(count_), com::Variant(int32_t{0}));
  }
  forms::UserControl *surface() override { return surface_.get(); }

  // IConnectionPointContainer
  com::Ptr<com::IConnectionPoint> FindConnectionPoint(const std::string &iid) override { return events_.find(iid); }

 private:
  void log(const std::string &call) const { log_call(name_, call); }
  const char *container_state() const { return site_ != nullptr && site_->container_object() ? "object" : "Nothing"; }
  // The frame's plug-in of parts[0] captioned parts[1], on the path parts[2].
  void open_frame(const std::vector<std::string> &parts) {
    if (parts.size() < 3) return;
    bool new_window = false, handled = false;
    // The call needs variables for new_window and handled, but the returned object alone decides
    // what happens next.
    com::Ptr<com::IDispatch> opened = frame_->CreatePlugInFrame(parts[0], parts[1], parts[2], 0, 0, true, new_window,
                                                                handled, 0, 0, false, "");
    com::Ptr<qv::ICWPlugIn> plug_in = com::query<qv::ICWPlugIn>(opened);
    if (!plug_in) return;
    const char *qorv = std::getenv("QORV");
    // PATH is set before Show, because Show reads it for the label.
    plug_in->SetProperty("PATH", com::Variant(parts[2]));
    plug_in->SetProperty("QORV", com::Variant(std::string(qorv != nullptr ? qorv : "")));
    plug_in->Show();
  }
  std::string value(const std::string &name) const {
    // Searched from the newest entry back, so the latest setting of a name wins; a name that was
    // never set reads as empty.
    for (auto found = values_.rbegin(); found != values_.rend(); ++found) {
      if (found->first == com::UCase(name)) return found->second;
    }
    return {};
  }

  std::string name_;
  int32_t hwnd_;
  std::string greeting_ = "Hello", caption_template_;
  int32_t count_ = 0;
  std::vector<std::pair<std::string, std::string>> values_;
  // Borrowed from the host: set and cleared by SetSite, never deleted here.
  host::ControlSite *site_ = nullptr;
  std::unique_ptr<forms::UserControl> surface_;
  // Declared after surface_, so it is also destroyed first if the plug-in goes without a
  // SetSite(Nothing).
  std::unique_ptr<forms::Label> label_;
  com::ConnectionPoints events_{qv::IQorvTreeEvents::iid};
  com::Ptr<com::IDispatch> created_control_, created_container_;
  com::Ptr<qv::ICWFrame> frame_;
};

// The workbench test registers this same clsid for the record grid, so the two have to change
// together.
const com::ClassInfo test_plugin_class{{.clsid = com::Guid::of("{56C8882F-F5B4-4C08-AE51-18B4BE4E1E8E}"),
                                        .description = "Workbench Test Plug-in",
                                        .progid = "HostTest.PlugIn"},
                                       &com::create_object<TestPlugIn>};

}  // namespace
}  // namespace hosttest

QV_COM_LIBRARY(&hosttest::test_plugin_class)
