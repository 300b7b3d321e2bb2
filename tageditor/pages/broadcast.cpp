// A change of a row or a tag told to the table-change hub. Losing an event is never the user's
// concern: failures leave a debug trace only.
#include <cstdio>

#include "com/create.h"
#include "interfaces/event_hub.h"
#include "interfaces/record_path.h"
#include "pages/CQVTagPage.h"
#include "sheet/CTagSheet.h"

namespace tageditor {

void CQVTagPage::MakeEventSender() {
  try {
    event_sender_ = com::create<qv::IQorvEventSender>(qv::event_hub_progid);
  } catch (const com::Error &) {
    event_sender_ = nullptr;
  }
}

void CQVTagPage::BroadCastEvent(const std::string &definition, int32_t code, const std::string &value) {
  try {
    const std::string name = definition.substr(0, definition.find('.'));
    com::Ptr<qv::IRecordPath> path;
    try {
      path = com::create<qv::IRecordPath>("QorvCDBObjects.cRecordPath");
    } catch (const com::Error &) {
      return;
    }
    CTagSheet *sheet = CTagSheet::current();
    std::string text = (sheet != nullptr ? sheet->application_dir() : std::string()) + "\\" + name + "\\shared";
    for (const std::string &part : record_path_parts_) text += part;
    path->SetPathText(text);
    if (!event_sender_) return;
    const com::Variant missing = com::Variant::missing();
    event_sender_->FireEvent(code, com::Variant(com::Ptr<com::IDispatch>(path.get())), com::Variant(text),
                             com::Variant(value), missing, missing, missing);
  } catch (const com::Error &error) {
    std::fprintf(stderr, "com Error in CQVTagPage::BroadCastEvent.cpp::BroadCastEvent:  %s\n", error.description().c_str());
  }
}

}  // namespace tageditor
