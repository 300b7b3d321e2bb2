/*
 * Runs the namespace pane and the frames opened beside it. open_pane creates the pane's object,
 * sites it with the user's stored properties, subscribes the event sink and starts the tree; the
 * tree and the plug-ins then call back through HostFrame and TreeEventSink to have frames made.
 * Each new frame joins the end of frames_ and becomes current_, and FramesChanged reports it.
 * exit() asks the frames and then the pane before it unloads them, and saves the pane's
 * properties; the destructor releases them without asking or saving.
 */
#include "host/workbench.h"

#include <algorithm>

#include "com/array.h"

#include "com/basic.h"
#include "com/create.h"
#include "com/events.h"
#include "host_frame.h"
#include "interfaces/persist_file.h"
#include "interfaces/qorv_tree_events.h"
#include "settings/settings.h"

namespace host {
namespace {

// The editor's trigger and variable windows ask for this class, which no one registers: the
// grid shows the table of the path given.
constexpr std::string_view record_grid_request = "QorvRecordGrid.RecordGrid";
// Created in place of the requested class, while the frame keeps the requested name.
constexpr std::string_view record_grid_class = "QorvRecordGrid.Grid";

bool same_progid(std::string_view a, std::string_view b) { return com::UCase(a) == com::UCase(b); }

std::string configured_pane_progid() {
  settings::Key key;
  if (settings::open_key(settings::Scope::machine, workbench_key, key) == settings::Status::ok) {
    // A value that is missing or blank counts as not configured and leads to the default class.
    if (std::optional<std::string> named = key.value(pane_value); named && !com::Trim(*named).empty()) return *named;
  }
  return std::string(default_pane_progid);
}

PropertyBag stored_pane_properties() {
  PropertyBag bag;
  settings::Key key;
  if (settings::open_key(settings::Scope::user, pane_properties_key, key) != settings::Status::ok) return bag;
  PropertyBag::Entries entries;
  // A name whose value cannot be read is kept with an empty text.
  for (const std::string &name : key.names()) entries.emplace_back(name, key.value(name).value_or(std::string()));
  bag.set_entries(std::move(entries));
  return bag;
}

void store_pane_properties(const PropertyBag &bag) {
  settings::Changes changes;
  // The bag leaves out properties that are at their default, so the old key must go first or their
  // earlier values would come back at the next start.
  changes.remove_key(pane_properties_key);
  for (const auto &[name, text] : bag.entries()) changes.set_value(pane_properties_key, name, text);
  settings::apply(settings::Scope::user, changes);
}

std::string failure_text(const com::Error &error) { return std::to_string(error.number()) + " " + error.description(); }

}  // namespace

Workbench::Workbench(Options options)
    : options_(std::move(options)),
      pane_progid_(configured_pane_progid()),
      frame_object_(com::make<HostFrame>(*this)),
      event_sink_(com::make<TreeEventSink>(*this)) {}

Workbench::~Workbench() {
  // Events stop first, so the tree cannot ask for a new frame while the list is being emptied. The
  // two forget() calls come last because a plug-in may still call its frame object while it is
  // released.
  stop_listening();
  while (!frames_.empty()) {
    frames_.back()->release();
    frames_.pop_back();
  }
  if (pane_) pane_->release();
  frame_object_->forget();
  event_sink_->forget();
}

com::Ptr<com::IDispatch> Workbench::frame_object() const { return frame_object_->dispatch(); }

void Workbench::changed() const {
  if (FramesChanged) FramesChanged();
}

void Workbench::open_pane() {
  com::Ptr<com::IDispatch> object;
  try {
    object = com::CreateObject(pane_progid_).object();
  } catch (const com::Error &error) {
    status_ = error.number() == com::err::cannot_create
                  ? pane_progid_ + " is not registered: the namespace pane is empty"
                  : failure_text(error);
    return;
  }
  pane_ = std::make_unique<PlugInFrame>(pane_progid_, object, "Namespace");
  PropertyBag stored = stored_pane_properties();
  try {
    // With nothing stored the control gets InitProperties instead of ReadProperties. A failure
    // here is kept in status_ and the pane goes on.
    pane_->site(stored.empty() ? nullptr : &stored);
  } catch (const com::Error &error) {
    status_ = failure_text(error);
  }
  try {
    // The source is kept along with the cookie, since unadvise needs both.
    pane_events_ = com::Variant(object);
    pane_cookie_ = com::advise(pane_events_, qv::IQorvTreeEvents::iid, com::Variant(event_sink_->dispatch()));
  } catch (const com::Error &) {
    pane_events_ = com::Variant();  // a pane without the tree's events
  }
  if (com::Ptr<qv::ICWPlugIn> plug_in = pane_->plug_in()) start_tree(*plug_in, options_.ads_path);
}

void Workbench::start_tree(qv::ICWPlugIn &plug_in, const std::string &ads_path) {
  try {
    // The frame object comes first and Show last, so the plug-in can call back and has its
    // properties by the time it shows.
    plug_in.SetCWFrame(frame_object());
    plug_in.ClearProperties();
    com::Variant required = plug_in.GetRequiredPropertiesList();
    if (required.is_array()) {
      const com::Array &names = required.array();
      // The plug-in chooses the array's bounds, so they are read from it. Names are matched in any
      // case but set in the plug-in's own spelling: "AdsPath" matches ADSPATH and is set as
      // "AdsPath". Names not known here are passed over.
      for (int32_t i = names.lbound(); i <= names.ubound(); ++i) {
        std::string name = com::CStr(names.get({i})), word = com::UCase(name);
        if (word == "ADSPATH") plug_in.SetProperty(name, com::Variant(ads_path));
        if (word == "QORV") plug_in.SetProperty(name, com::Variant(options_.qorv));
        if (word == "QVAPP") plug_in.SetProperty(name, com::Variant(options_.qvapp));
      }
    }
    plug_in.Show();
  } catch (const com::Error &error) {
    status_ = failure_text(error);
  }
}

void Workbench::stop_listening() {
  // Runs from exit() and again from the destructor; the cleared cookie makes the second call do
  // nothing. An error from unadvise is dropped so that it cannot stop the shutdown.
  if (pane_events_.is_object() && pane_cookie_ != 0) {
    try {
      com::unadvise(pane_events_, qv::IQorvTreeEvents::iid, pane_cookie_);
    } catch (const com::Error &) {
    }
  }
  pane_events_ = com::Variant();
  pane_cookie_ = 0;
}

PlugInFrame &Workbench::add_frame(std::unique_ptr<PlugInFrame> frame) {
  frames_.push_back(std::move(frame));
  // Stays valid when frames_ grows, because the vector moves its unique_ptrs and not the frames
  // they own.
  current_ = frames_.back().get();
  changed();
  return *current_;
}

void Workbench::bring_to_front(PlugInFrame &frame) {
  current_ = &frame;
  changed();
}

com::Ptr<com::IDispatch> Workbench::create_plug_in_frame(const std::string &prog_id, const std::string &caption,
                                                         const std::string &path, bool cache_enable,
                                                         const std::string &caption_template, bool &new_window,
                                                         bool &handled) {
  new_window = false;
  handled = false;
  if (cache_enable) {
    // The newest frame is asked first, and the first one that takes the path ends the search.
    for (auto open = frames_.rbegin(); open != frames_.rend(); ++open) {
      PlugInFrame &frame = **open;
      com::Ptr<qv::ICWPlugIn> plug_in = frame.plug_in();
      if (!same_progid(frame.prog_id(), prog_id) || !plug_in) continue;
      // Starts at 1 so that a plug-in which leaves it alone is passed over. An answer of 0 means
      // the frame now shows the path and is reused, and -1 that the request is dealt with and no
      // frame is wanted.
      int32_t cancel = 1;
      plug_in->QuerySynchronize(cancel, path, 1);
      if (cancel == -1) {
        handled = true;
        return nullptr;
      }
      if (cancel == 0) {
        frame.set_caption(caption);
        bring_to_front(frame);
        return frame.object();
      }
    }
  }
  const bool record_grid = same_progid(prog_id, record_grid_request);
  com::Ptr<com::IDispatch> object;
  try {
    object = com::CreateObject(record_grid ? record_grid_class : std::string_view(prog_id)).object();
  } catch (const com::Error &) {
    return nullptr;  // the caller shows that the frame could not be made
  }
  // Bears the requested name even for the record grid, so a later request under that name finds
  // this frame in the search above.
  auto made = std::make_unique<PlugInFrame>(prog_id, object, caption);
  // The result is ignored: an object that cannot be sited still gets a frame, unlike in open_tree
  // and create_control.
  made->site();
  if (com::Ptr<qv::ICWPlugIn> plug_in = made->plug_in()) {
    // Comes before Load and Show, during which the plug-in may already need its frame object.
    plug_in->SetCWFrame(frame_object());
    plug_in->put_CaptionTemplateString(caption_template);
  }
  // The editor's document takes its first file only through this open.
  if (com::Ptr<qv::IPersistFile> document = com::query<qv::IPersistFile>(object); document && !com::Trim(path).empty()) {
    document->Load(path, 0);
  }
  new_window = true;
  add_frame(std::move(made));
  // Only the grid is given its path and shown here; for other classes that is left to the caller.
  if (record_grid) {
    if (com::Ptr<qv::ICWPlugIn> grid = com::query<qv::ICWPlugIn>(object)) {
      grid->SetProperty("PATH", com::Variant(path));
      grid->Show();
    }
  }
  return object;
}

void Workbench::set_frame_caption(int32_t hwnd, const std::string &caption) {
  for (const std::unique_ptr<PlugInFrame> &frame : frames_) {
    // Frames whose object is no plug-in have no window to compare and are skipped.
    com::Ptr<qv::ICWPlugIn> plug_in = frame->plug_in();
    if (plug_in && plug_in->get_hWnd() == hwnd) {
      frame->set_caption(caption);
      changed();
      return;
    }
  }
}

PlugInFrame *Workbench::open_tree(const std::string &ads_path) {
  com::Ptr<com::IDispatch> object;
  try {
    object = com::CreateObject(pane_progid_).object();
  } catch (const com::Error &error) {
    status_ = failure_text(error);
    return nullptr;
  }
  auto made = std::make_unique<PlugInFrame>(pane_progid_, object, ads_path);
  // Returning here destroys the frame, which releases the object.
  if (!made->site()) return nullptr;
  PlugInFrame &frame = add_frame(std::move(made));
  if (com::Ptr<qv::ICWPlugIn> plug_in = frame.plug_in()) start_tree(*plug_in, ads_path);
  return &frame;
}

// The event has no use for the frame; if creating the object failed, the reason is in status_.
void Workbench::create_new_tree(const std::string &ads_path) { open_tree(ads_path); }

void Workbench::create_control(const std::string &prog_id, const std::string &caption,
                               com::Ptr<com::IDispatch> &control, com::Ptr<com::IDispatch> &container) {
  com::Ptr<com::IDispatch> object;
  try {
    object = com::CreateObject(prog_id).object();
  } catch (const com::Error &) {
    return;  // the tree reports that no control was made
  }
  auto made = std::make_unique<PlugInFrame>(prog_id, object, caption);
  if (!made->site()) return;
  PlugInFrame &frame = add_frame(std::move(made));
  // Asked for only after siting, since the extender needs the control's surface.
  control = frame.extender();
  container = frame.container_object();
}

bool Workbench::close_frame(PlugInFrame &frame, int32_t mode) {
  // Asked before anything is changed, so a refusal leaves the frame as it was.
  if (!frame.query_unload(mode)) return false;
  auto found = std::find_if(frames_.begin(), frames_.end(), [&](const auto &open) { return open.get() == &frame; });
  // A frame that is not in the list counts as closed; only its address is compared.
  if (found == frames_.end()) return true;
  // Taken out of the list before its release, so calls made during the release no longer find it,
  // while closing keeps it alive to the end of the method.
  std::unique_ptr<PlugInFrame> closing = std::move(*found);
  frames_.erase(found);
  if (current_ == closing.get()) current_ = frames_.empty() ? nullptr : frames_.back().get();
  closing->release();
  changed();
  return true;
}

// Closes from the newest back and stops at the first refusal. With three frames of which the
// second refuses, the third is closed and two stay open.
bool Workbench::close_all(int32_t mode) {
  while (!frames_.empty()) {
    if (!close_frame(*frames_.back(), mode)) return false;
  }
  return true;
}

bool Workbench::exit() {
  if (!close_all(unload_by_workbench)) return false;
  if (pane_) {
    if (!pane_->query_unload(unload_by_workbench)) return false;
    stop_listening();
    // Must be read before release, which drops the site. A pane that was never sited wrote no
    // properties, and saving its empty bag would wipe the stored ones.
    const bool sited = pane_->sited();
    PropertyBag bag;
    pane_->release(sited ? &bag : nullptr);
    if (sited) store_pane_properties(bag);
    pane_.reset();
  }
  return true;
}

}  // namespace host
