/*
 * Checks how events travel from a source object to the sinks connected to it. The fixture's
 * notify() raises one event by a late-bound call with two by-reference variables, and the sinks
 * append to the fixture's log, so that the order of the calls and the state each sink met can be
 * compared as plain strings. Sinks have to be advised before notify(); with none connected the
 * variables keep their values.
 */
#include <gtest/gtest.h>

#include "com/array.h"
#include "com/late_binding.h"
#include "error_expect.h"
#include "notifier.h"

using com::Variant;

namespace {

// A sink that records each call, answers with its tag and writes its mark into the answer.
class Sink final : public com::Object<Sink, comtest::INotifierEvents> {
 public:
  Sink(std::vector<std::string> &log, std::string tag) : log_(log), tag_(std::move(tag)) {}

  // Logs first, so that an entry shows what the earlier sinks left in cancel and answer. A failing
  // sink throws after its entry and its on_call but before it writes, so the next sink sees the
  // arguments without its mark.
  Variant Changed(const std::string &name, bool &cancel, Variant &answer) override {
    log_.push_back(tag_ + ":" + name + ":" + (cancel ? "cancel" : "go") + ":" + com::CStr(answer));
    if (on_call) on_call();
    if (fail) throw com::Error(5);
    cancel = true;
    answer = com::CStr(answer) + tag_;
    return Variant(tag_);
  }
  void Closed() override { log_.push_back(tag_ + ":closed"); }

  std::function<void()> on_call;
  bool fail = false;

 private:
  std::vector<std::string> &log_;
  std::string tag_;
};

// A sink of another interface, without the Changed handler.
class OtherSink final : public com::Object<OtherSink, com::IEnumVariant> {
 public:
  com::HResult Next(int32_t, Variant &, int32_t &) override { return com::S_FALSE; }
  com::HResult Skip(int32_t) override { return com::S_FALSE; }
  com::HResult Reset() override { return com::S_OK; }
  com::Ptr<com::IEnumVariant> Clone() override { return nullptr; }
};

class Events : public ::testing::Test {
 protected:
  Variant notify(const char *name) { return com::call(source, "Notify", name, Variant::ref(cancel), Variant::ref(answer)); }

  Variant source = com::make<comtest::Notifier>();
  std::vector<std::string> log;
  int16_t cancel = com::vb_false;
  Variant answer = "";
};

TEST_F(Events, SinksAreCalledInOrderWithOneArgumentList) {
  auto first = com::make<Sink>(log, "A"), second = com::make<Sink>(log, "B");
  EXPECT_EQ(1, com::advise(source, comtest::INotifierEvents::iid, Variant(first)));
  EXPECT_EQ(2, com::advise(source, comtest::INotifierEvents::iid, Variant(second)));
  // A meets false and "" and leaves true and "A"; B meets those and leaves "AB". Both work on the
  // same variables, and the result of the call is that of the last sink, "B".
  Variant last = notify("x");
  EXPECT_EQ((std::vector<std::string>{"A:x:go:", "B:x:cancel:A"}), log);
  EXPECT_EQ("B", com::CStr(last));
  EXPECT_EQ(com::vb_true, cancel);
  EXPECT_EQ("AB", answer.str());
}

TEST_F(Events, NoSinkAnswersEmptyAndChangesNothing) {
  EXPECT_TRUE(notify("x").is_empty());
  EXPECT_EQ(com::vb_false, cancel);
  EXPECT_EQ("", answer.str());
}

TEST_F(Events, SinkThatUnadvisesItselfOrFailsOrLacksTheHandlerStopsNothing) {
  auto first = com::make<Sink>(log, "A"), second = com::make<Sink>(log, "B"), third = com::make<Sink>(log, "C");
  com::advise(source, comtest::INotifierEvents::iid, Variant(com::make<OtherSink>()));
  int32_t cookie = com::advise(source, comtest::INotifierEvents::iid, Variant(first));
  com::advise(source, comtest::INotifierEvents::iid, Variant(second));
  com::advise(source, comtest::INotifierEvents::iid, Variant(third));
  // The sink disconnects itself while the source is still delivering to it; B and C must be
  // reached all the same.
  first->on_call = [&] { com::unadvise(source, comtest::INotifierEvents::iid, cookie); };
  second->fail = true;
  Variant last = notify("x");
  // The sink without the handler leaves no entry. B throws before it adds its mark, so C still
  // reads "A" and not "AB".
  EXPECT_EQ((std::vector<std::string>{"A:x:go:", "B:x:cancel:A", "C:x:cancel:A"}), log);
  EXPECT_EQ("C", com::CStr(last));
  log.clear();
  com::call(source, "Close");
  EXPECT_EQ((std::vector<std::string>{"B:closed", "C:closed"}), log);
}

TEST_F(Events, ConnectionPointsAreFoundByTheirInterface) {
  // The source carries INotifier but has no connection point for it, which differs from the event
  // interface used elsewhere here.
  EXPECT_COM_ERROR(com::error_number(com::CONNECT_E_NOCONNECTION),
                   com::advise(source, comtest::INotifier::iid,
                               Variant(com::make<Sink>(log, "A"))));
  // No sink is connected at this point, so 7 is a cookie that was not handed out.
  EXPECT_COM_ERROR(com::error_number(com::CONNECT_E_NOCONNECTION),
                   com::unadvise(source, comtest::INotifierEvents::iid, 7));
  auto container = com::query<com::IConnectionPointContainer>(source.object());
  auto point = container->FindConnectionPoint(comtest::INotifierEvents::iid.text());
  point->Advise(Variant(com::make<Sink>(log, "A")).object());
  EXPECT_EQ(1, point->get_Sinks().array().size());
}

}  // namespace
