/*
 * Connects the library's single message handler to the controls' MessageBox event. Controls enter
 * a shared list when built and leave it when destroyed; the first installs the handler and the
 * last removes it. A library message goes to the newest control, whose sinks supply the answer.
 */
#include "QvCfg.h"

#include <algorithm>
#include <mutex>
#include <vector>

#include "com/basic.h"
#include "qvcfg.h"

namespace tablecontrol {
namespace {

// The library's handler is one for the process: it raises the event of the newest live control.
struct LiveControls {
  std::mutex mutex;
  std::vector<QvCfg *> controls;
};

LiveControls &live() {
  // Never deleted, so a control destroyed during process exit still finds the mutex and the list.
  static LiveControls *instance = new LiveControls;
  return *instance;
}

int32_t library_message(const char *caption, const char *message, int32_t style) {
  com::Ptr<QvCfg> control;
  {
    // The lock covers only the choice of control. A sink may create or release a control, which
    // takes this same non-recursive mutex, so the event must be raised after the block ends.
    std::lock_guard lock(live().mutex);
    if (live().controls.empty()) return QVCFG_MBID_CANCEL;
    control = com::Ptr<QvCfg>(live().controls.back());
  }
  return control->message_box(caption, message, style);
}

}  // namespace

QvCfg::QvCfg() {
  std::lock_guard lock(live().mutex);
  if (live().controls.empty()) qvCfg_set_msgbox_handler(&library_message);
  live().controls.push_back(this);
}

QvCfg::~QvCfg() {
  std::lock_guard lock(live().mutex);
  std::erase(live().controls, this);
  if (live().controls.empty()) qvCfg_set_msgbox_handler(nullptr);
}

int32_t QvCfg::message_box(const char *caption, const char *text, int32_t style) {
  int32_t answer = QVCFG_MBID_CANCEL;
  com::Variant args[] = {com::Variant(std::string(caption != nullptr ? caption : "")),
                         com::Variant(std::string(text != nullptr ? text : "")), com::Variant(style),
                         com::Variant::ref(answer)};
  points_.point(qv::IQvCfgEvents::iid)->fire(1, args);
  return answer;
}

const com::ClassInfo table_control_class{{.clsid = com::Guid::of("{3F7C1D2A-8B4E-4A61-9C0D-5E2B7A9F1C03}"),
                                          .description = "QvCfg Control",
                                          .progid = "ZADORUre.QvCfg.1",
                                          .version_independent_progid = "ZADORUre.QvCfg"},
                                         &com::create_object<QvCfg>};

}  // namespace tablecontrol
