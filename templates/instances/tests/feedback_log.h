// A sink of the server's progress events that logs each question ("ask <text>"), beginning
// ("begin <action>") and end ("end") into a log it may share with stand-ins, and cancels at the
// question counted by cancel_at; before answering a question it runs on_ask, and after logging a
// beginning on_begin, if set.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "com/events.h"
#include "com/object.h"
#include "interfaces/templatelib.h"

namespace instancetest {

using Log = std::vector<std::string>;

class FeedbackLog final : public com::Object<FeedbackLog, qv::AOObjectServerEvents> {
 public:
  explicit FeedbackLog(Log &log) : log_(log) {}
  // The server as a client holds it, through any of its interfaces, in any process.
  void listen(const com::Ptr<com::IDispatch> &server) {
    com::advise(com::Variant(server), qv::AOObjectServerEvents::iid, com::Variant(dispatch()));
  }
  // The library's server object itself.
  template <class Server>
  void listen(const com::Ptr<Server> &server) {
    listen(com::Ptr<com::IDispatch>(server->dispatch()));
  }
  void ProvideFeedback(const std::string &description, const std::string &, bool &cancel) override {
    log_.push_back("ask " + description);
    if (on_ask) on_ask(description);
    cancel = ++asked == cancel_at;
  }
  void EndFeedBack() override { log_.push_back("end"); }
  void BeginFeedBack(int32_t &server_action) override {
    log_.push_back("begin " + std::to_string(server_action));
    if (on_begin) on_begin(server_action);
  }
  void ProvideDetails(const std::string &) override {}

  int32_t asked = 0, cancel_at = 0;
  std::function<void(const std::string &)> on_ask;
  std::function<void(int32_t &)> on_begin;

 private:
  Log &log_;
};

}  // namespace instancetest
