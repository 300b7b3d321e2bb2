// The delivery core in one process: channels, their threads and the registry.
#include <thread>

#include "com/array.h"
#include "com/create.h"
#include "com/error.h"
#include "com/testing/com_environment.h"
#include "recording_sink.h"

namespace {

using com::Variant;
using hubtest::RecordingSink;

// Fixture for tests that use channels and a registry in this process, with no hub server. Sinks
// made by connect live in the test's own apartment, so the tests wait through wait_for, and every
// channel a test opens is closed at its end, because the destructor expects the channel threads to
// finish within 20 seconds.
class Delivery : public com::testing::ComTest {
 protected:
  // The threads of the channels a test closed end before the next test (and the process) goes on.
  ~Delivery() override { EXPECT_TRUE(hubs::Channel::wait_for_threads(std::chrono::seconds(20))); }

  // The returned reference keeps the sink readable after the channel has let go of it, which the
  // registry test relies on when it reads on_sink after the close.
  static com::Ptr<RecordingSink> connect(const std::shared_ptr<hubs::Channel> &channel) {
    com::Ptr<RecordingSink> sink(new RecordingSink);
    channel->find_point(qv::IQorvEventServerEvents::iid.text())->Advise(com::Ptr<com::IDispatch>(sink.get()));
    return sink;
  }
  // Event n has id 5 and two arguments, so event(7) is described as "5(2):app,7".
  static hubs::Event event(int32_t n) { return hubs::Event{5, {Variant("app"), Variant(n)}}; }
  static void wait_for(const RecordingSink &sink, size_t n) {
    // The sinks were connected on the test thread, so it has to go on serving calls while it
    // waits; a plain sleep would hold their events up.
    com::run_until([&] { return sink.size() >= n; });
  }
};

TEST_F(Delivery, AChannelsSinksGetItsEventsInOrderOnTheirOwnThread) {
  auto channel = hubs::Channel::open(qv::IQorvEventServerEvents::iid);
  com::Ptr<RecordingSink> first = connect(channel), second = connect(channel);
  std::thread sender([&] {
    for (int32_t n = 1; n <= 50; ++n) channel->post(event(n));
  });
  // The test thread serves no calls during the join, so post has to return without waiting for a
  // sink to take the event.
  sender.join();
  wait_for(*first, 50);
  wait_for(*second, 50);
  for (int32_t n = 1; n <= 50; ++n) {
    EXPECT_EQ("5(2):app," + std::to_string(n), hubtest::describe(first->events()[n - 1]));
    EXPECT_EQ("5(2):app," + std::to_string(n), hubtest::describe(second->events()[n - 1]));
  }
  channel->close();
}

TEST_F(Delivery, TheRegistryPassesOverSwitchedOffAndClosedChannels) {
  hubs::Registry registry;
  auto on = hubs::Channel::open(qv::IQorvEventServerEvents::iid);
  auto off = hubs::Channel::open(qv::IQorvEventServerEvents::iid);
  registry.add(on);
  registry.add(off);
  com::Ptr<RecordingSink> on_sink = connect(on), off_sink = connect(off);
  // Switched off before the first broadcast, so event 1 must pass this channel by.
  off->set_enabled(false);
  registry.broadcast(event(1));
  wait_for(*on_sink, 1);
  registry.close(*on);
  // Closing through the registry also removes the channel from it, which leaves the one that is
  // switched off.
  EXPECT_EQ(1u, registry.size());
  EXPECT_TRUE(on->closed());
  off->set_enabled(true);
  registry.broadcast(event(2));
  wait_for(*off_sink, 1);
  // The first event here is number 2: event 1 was dropped while the channel was off, not kept for
  // later.
  EXPECT_EQ("5(2):app,2", hubtest::describe(off_sink->events()[0]));
  // A closed channel takes nothing more and has no sinks left.
  on->post(event(3));
  EXPECT_EQ(0u, on->pending());
  EXPECT_EQ(0, on->find_point(qv::IQorvEventServerEvents::iid.text())->get_Sinks().array().size());
  // Still just event 1: neither the broadcast of event 2 nor the direct post of event 3 came
  // through after the close.
  EXPECT_EQ(1u, on_sink->size());
  registry.close(*off);
}

TEST_F(Delivery, ASinkHeldInItsHandlerHoldsUpOnlyItsOwnChannel) {
  hubs::Registry registry;
  auto slow = hubs::Channel::open(qv::IQorvEventServerEvents::iid);
  auto quick = hubs::Channel::open(qv::IQorvEventServerEvents::iid);
  registry.add(slow);
  registry.add(quick);
  // Sinks of the multithreaded apartment, which the channels' threads call directly, so that
  // the held one holds only the thread of its own channel.
  com::Ptr<RecordingSink> held, free;
  // The join makes both pointers ready before the test thread uses them.
  std::thread([&] {
    com::ApartmentScope apartment(com::ApartmentKind::multi);
    held = connect(slow);
    free = connect(quick);
  }).join();
  held->hold(true);
  registry.broadcast(event(1));
  registry.broadcast(event(2));
  auto reaches = [](const RecordingSink &sink, size_t n) {
    // These sinks need no calls served by the test thread, so sleeping is enough here; the wait
    // gives up after 10000 sleeps of 1 ms, at least 10 seconds.
    for (int i = 0; i < 10000 && sink.size() < n; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return sink.size() >= n;
  };
  ASSERT_TRUE(reaches(*free, 2));
  ASSERT_TRUE(reaches(*held, 1));
  // The held sink has recorded event 1 and is still in its handler, so event 2 waits behind it
  // while the other sink already has both.
  EXPECT_EQ(1u, held->size());
  held->hold(false);
  EXPECT_TRUE(reaches(*held, 2));
  registry.close(*slow);
  registry.close(*quick);
}

TEST_F(Delivery, OnlyTheSinksOwnInterfaceHasAPoint) {
  auto channel = hubs::Channel::open(qv::IQorvEventServerEvents::iid);
  try {
    // A well-formed identifier that differs from the channel's events interface, so the lookup
    // itself must fail.
    channel->find_point("{00000000-0000-0000-0000-000000000001}");
    FAIL();
  } catch (const com::Error &error) {
    EXPECT_EQ(com::error_number(com::CONNECT_E_NOCONNECTION), error.number());
  }
  channel->close();
}

TEST_F(Delivery, EachCopyOfAnEventHasByValueObjectsOfItsOwn) {
  Variant path = com::CreateObject("QorvCDBObjects.cRecordPath");
  com::call(path, "SetPathText", "/apps/p/ALARM/SHARED/ALMGRP!$ROW=1");
  // The bounds are 0 to 1 and just element 1 is set, so element 0 stays empty.
  com::Array objects(com::VarType::Variant, {com::Bounds{0, 1}});
  objects.set({1}, path);
  Variant plain = com::CreateObject("QorvLibrary.CStringProcessing");
  hubs::Event original{10, {path, Variant(objects), plain, Variant::missing()}};
  hubs::Event copy = hubs::copy_of(original);
  EXPECT_NE(path.object().get(), copy.args[0].object().get());
  // The copy has to reach into arrays too: the path in element 1 must be another object than the
  // original, though its text is the same.
  EXPECT_NE(path.object().get(), copy.args[1].array().get({1}).object().get());
  EXPECT_EQ(hubtest::describe(original.args[0]), hubtest::describe(copy.args[0]));
  EXPECT_EQ(hubtest::describe(original.args[0]), hubtest::describe(copy.args[1].array().get({1})));
  // An object that does not travel by value stays the same object; Missing stays Missing.
  EXPECT_EQ(plain.object().get(), copy.args[2].object().get());
  EXPECT_TRUE(copy.args[3].is_missing());
}

}  // namespace
