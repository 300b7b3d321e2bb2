// hosttestremote: HostTest.RemotePlugIn, a plug-in in a process of its own for the workbench's
// tests, as the editor's document is: it logs the workbench's calls, offers IPersistFile, and
// calls its frame back to open the record grid.
#include <unistd.h>

#include "com/array.h"
#include "com/basic.h"
#include "com/local_server.h"
#include "interfaces/host_plugins.h"
#include "interfaces/persist_file.h"
#include "test_log.h"

namespace hosttest {
namespace {

// Serves one plug-in class from its own process, so that the workbench's calls, and the plug-in's
// calls back, cross a process boundary. The workbench hands over its frame with SetCWFrame and a
// file with Load; a test then uses the interface declared here to make the plug-in call that
// frame, or to learn its process id. The log file is how the test sees the order of these calls.
// The plug-in does not implement ISitedControl, so its frame stays unsited.
class IRemoteTest : public com::IDispatch {
 public:
  QV_COM_INTERFACE("{FE7C3983-47DB-414C-895D-65C0506713AC}")
  virtual int32_t ProcessId() = 0;
  // Reads the frame's MainWindowHandle, asks it for "QorvRecordGrid.RecordGrid" showing path and
  // releases what it answered; logs both.
  virtual void OpenRecordGrid(const std::string &path) = 0;
};

QV_COM_TABLE(IRemoteTest, QV_COM_METHOD(IRemoteTest, ProcessId, 1), QV_COM_METHOD(IRemoteTest, OpenRecordGrid, 2))

class RemotePlugIn final : public com::Object<RemotePlugIn, IRemoteTest, qv::ICWPlugIn, qv::IPersistFile> {
 public:
  // The last line of an instance; the test expects it right after QueryUnload when the frame
  // closes.
  ~RemotePlugIn() override { log("Released"); }

  // Lets the test watch for the end of this process once the plug-in is released.
  int32_t ProcessId() override { return static_cast<int32_t>(::getpid()); }
  void OpenRecordGrid(const std::string &path) override {
    // Needs a frame from an earlier SetCWFrame. The handle is logged before the grid is asked for,
    // and the test compares the two lines in that order.
    log("MainWindowHandle=" + std::to_string(frame_->get_MainWindowHandle()));
    bool new_window = false, handled = false;
    // The reference is local, so the grid is released on return and from then on lives by what the
    // workbench holds.
    com::Ptr<com::IDispatch> grid = frame_->CreatePlugInFrame("QorvRecordGrid.RecordGrid", "Exprit Triggers", path, 5, 2,
                                                              false, new_window, handled, 0, 0, false, "");
    log(std::string("RecordGrid ") + (grid ? "object" : "Nothing"));
  }

  // ICWPlugIn
  void ClearProperties() override { log("ClearProperties"); }
  // The sizes and the window handle are zero because this class makes no window.
  float DesiredHeightTwips() override { return 0; }
  float DesiredWidthTwips() override { return 0; }
  std::string GetLastError() override { return {}; }
  com::Variant GetProperty(const std::string &) override { return {}; }
  com::Variant GetRequiredPropertiesList() override { return com::Variant(com::Array::of_strings({"FILEPATH"})); }
  int32_t get_hWnd() override { return 0; }
  void SetProperty(const std::string &name, const com::Variant &value) override {
    log("SetProperty " + name + "=" + com::CStr(value));
  }
  int32_t SetObject(const com::Ptr<com::IDispatch> &) override { return 0; }
  int32_t Show() override {
    log("Show");
    return 0;
  }
  void QueryUnload(int32_t &cancel, int32_t unload_mode) override {
    log("QueryUnload " + std::to_string(unload_mode));
    cancel = 0;
  }
  // Declines every time and without a log line, so a frame of this class does not follow a new
  // path.
  void QuerySynchronize(int32_t &cancel, const std::string &, int32_t) override { cancel = 1; }
  void SetCWFrame(const com::Ptr<com::IDispatch> &frame) override {
    frame_ = com::query<qv::ICWFrame>(frame);
    log(std::string("SetCWFrame ") + (frame_ ? "ICWFrame" : "other"));
  }
  void DoSynchronize() override { log("DoSynchronize"); }
  std::string get_CaptionTemplateString() override { return {}; }
  void put_CaptionTemplateString(const std::string &value) override { log("CaptionTemplateString=" + value); }

  // IPersistFile
  std::string GetClassID() override { return "{A57C9ED2-70DA-4246-8C59-B45D4CE4AB6B}"; }
  // Reports no unsaved changes at any time, which fits the empty Save.
  int32_t IsDirty() override { return qv::persist_clean; }
  void Load(const std::string &path, int32_t mode) override {
    log("Load " + path + " " + std::to_string(mode));
    file_ = path;
  }
  void Save(const std::string &, bool) override {}
  void SaveCompleted(const std::string &) override {}
  std::string GetCurFile() override { return file_; }

 private:
  // The name is fixed, so a test can pick out these lines without asking the plug-in, but two
  // instances would share it.
  static void log(const std::string &call) { log_call("remote", call); }
  com::Ptr<qv::ICWFrame> frame_;
  std::string file_;
};

// As a single-use local server, a process hands out one object, so releasing that object can end
// the process, which the workbench test waits for.
const com::ClassInfo remote_plugin_class{{.clsid = com::Guid::of("{A57C9ED2-70DA-4246-8C59-B45D4CE4AB6B}"),
                                          .description = "Workbench Test Remote Plug-in",
                                          .progid = "HostTest.RemotePlugIn",
                                          .server = com::Server::local,
                                          .instancing = com::Instancing::single_use},
                                         &com::create_object<RemotePlugIn>};

}  // namespace
}  // namespace hosttest

int main(int argc, char **argv) {
  const com::ClassInfo *classes[] = {&hosttest::remote_plugin_class};
  return com::serve_classes(argc, argv, classes);
}
