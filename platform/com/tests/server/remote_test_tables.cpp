// The member tables of the remote test interfaces, and the typed proxies of two of them.
#include "com/typed_proxy.h"
#include "remote_test_interfaces.h"

namespace comtest {

// Each number belongs to its member, not to the member's place in the interface: Pass is declared
// second but carries 13. The numbers run from 1 to 19 without a repeat, so a new member takes an
// unused one and the others keep theirs. Only the two halves of one property share a number, as
// the get and let of Kept do with 7 in the hub's table.
QV_COM_TABLE(IRemoteTest,
             QV_COM_METHOD(IRemoteTest, Nothing, 1),
             QV_COM_METHOD(IRemoteTest, ProcessId, 2),
             QV_COM_METHOD(IRemoteTest, Touch, 3),
             QV_COM_METHOD(IRemoteTest, BumpThenFail, 4),
             QV_COM_METHOD(IRemoteTest, Fail, 5),
             QV_COM_METHOD(IRemoteTest, Report, 6),
             QV_COM_METHOD(IRemoteTest, CallHub, 7),
             QV_COM_METHOD(IRemoteTest, FireQueued, 8),
             QV_COM_METHOD(IRemoteTest, Ask, 9),
             QV_COM_METHOD(IRemoteTest, Hang, 10),
             QV_COM_METHOD(IRemoteTest, MakeSink, 11),
             QV_COM_METHOD(IRemoteTest, StartOwnServer, 12),
             QV_COM_METHOD(IRemoteTest, Pass, 13),
             QV_COM_METHOD(IRemoteTest, Pause, 14),
             QV_COM_METHOD(IRemoteTest, HookWaits, 15),
             QV_COM_METHOD(IRemoteTest, SetRow, 16),
             QV_COM_METHOD(IRemoteTest, KeepRecord, 17),
             QV_COM_METHOD(IRemoteTest, FlipThenFail, 18),
             QV_COM_METHOD(IRemoteTest, Answer, 19))

QV_COM_TABLE(IHubTest,
             QV_COM_METHOD(IHubTest, Advise, 1),
             QV_COM_GET(IHubTest, SinkCount, 2),
             QV_COM_METHOD(IHubTest, ProcessId, 3),
             QV_COM_METHOD(IHubTest, FireSync, 4),
             QV_COM_METHOD(IHubTest, FireQueued, 5),
             QV_COM_METHOD(IHubTest, FireAsk, 6),
             QV_COM_METHOD(IHubTest, FireLater, 8),
             QV_COM_LET(IHubTest, Kept, 7),
             QV_COM_GET(IHubTest, Kept, 7))

QV_COM_TABLE(IMtaTest,
             QV_COM_METHOD(IMtaTest, ProcessId, 1),
             QV_COM_METHOD(IMtaTest, Meet, 2),
             QV_COM_METHOD(IMtaTest, Advise, 3),
             QV_COM_METHOD(IMtaTest, FireFromWorker, 4))

QV_COM_TABLE(ISinkTest,
             QV_COM_METHOD(ISinkTest, Event, 1),
             QV_COM_METHOD(ISinkTest, Ask, 2),
             QV_COM_GET(ISinkTest, Log, 3))

QV_COM_TABLE(IStatusTest,
             QV_COM_METHOD(IStatusTest, BlockStatusBegin, 1),
             QV_COM_METHOD(IStatusTest, BlockStatus, 2),
             QV_COM_METHOD(IStatusTest, BlockStatusEnd, 3))

class RemoteTestProxy final : public com::TypedProxy<IRemoteTest> {
 public:
  using TypedProxy::TypedProxy;
  // The template argument alone decides which member is called. A wrong name still compiles where
  // the signatures agree: Nothing and Hang both take and answer nothing.
  void Nothing() override { forward<&IRemoteTest::Nothing>(); }
  // values is handed on as the caller's own variable; a local copy here would lose what the call
  // writes back.
  void Pass(Variant &values) override { forward<&IRemoteTest::Pass>(values); }
  int32_t ProcessId() override { return forward<&IRemoteTest::ProcessId>(); }
  void Touch(Variant &values) override { forward<&IRemoteTest::Touch>(values); }
  // number goes by reference and fail_number by value. Nothing is caught here, so an error from
  // forward reaches the caller as it is.
  void BumpThenFail(int32_t &number, int32_t fail_number) override {
    forward<&IRemoteTest::BumpThenFail>(number, fail_number);
  }
  void Fail(int32_t number, const std::string &source, const std::string &description) override {
    forward<&IRemoteTest::Fail>(number, source, description);
  }
  // The call-back runs against the direction of this call while it is still under way: rows = 3
  // makes five calls on status, the begin, rows 1 to 3 and the end.
  void Report(Ptr<com::IDispatch> status, int32_t rows) override { forward<&IRemoteTest::Report>(status, rows); }
  void CallHub(const Variant &hub, const std::string &name) override { forward<&IRemoteTest::CallHub>(hub, name); }
  void FireQueued(const Variant &hub, const std::string &name, int32_t count) override {
    forward<&IRemoteTest::FireQueued>(hub, name, count);
  }
  Variant Ask(const Variant &hub, const Variant &answer) override { return forward<&IRemoteTest::Ask>(hub, answer); }
  void Hang() override { forward<&IRemoteTest::Hang>(); }
  Ptr<com::IDispatch> MakeSink(const std::string &tag) override { return forward<&IRemoteTest::MakeSink>(tag); }
  int32_t StartOwnServer() override { return forward<&IRemoteTest::StartOwnServer>(); }
  void Pause(int32_t milliseconds) override { forward<&IRemoteTest::Pause>(milliseconds); }
  int32_t HookWaits(bool in_call) override { return forward<&IRemoteTest::HookWaits>(in_call); }
  void SetRow(const Variant &record, int32_t row) override { forward<&IRemoteTest::SetRow>(record, row); }
  void KeepRecord(const Variant &hub, const std::string &path) override {
    forward<&IRemoteTest::KeepRecord>(hub, path);
  }
  // Two results of different kinds, a flag and a typed interface pointer, come back through
  // references even though the call may end in an error.
  void FlipThenFail(bool &flag, Ptr<IRemoteTest> &self, int32_t fail_number) override {
    forward<&IRemoteTest::FlipThenFail>(flag, self, fail_number);
  }
  // The success code is the return value, so it reaches the caller beside the changed number
  // instead of being raised.
  com::HResult Answer(int32_t code, int32_t &number) override { return forward<&IRemoteTest::Answer>(code, number); }
};

// Carries the progress calls from the side that reports to the side that owns the status object.
class StatusProxy final : public com::TypedProxy<IStatusTest> {
 public:
  using TypedProxy::TypedProxy;
  void BlockStatusBegin(int32_t rows) override { forward<&IStatusTest::BlockStatusBegin>(rows); }
  void BlockStatus(int32_t row) override { forward<&IStatusTest::BlockStatus>(row); }
  void BlockStatusEnd() override { forward<&IStatusTest::BlockStatusEnd>(); }
};

// Ties each interface to the class that stands for it. A member added to either interface needs an
// override in its proxy as well as a table row, since a proxy with a pure virtual left is abstract
// and cannot be created.
QV_COM_PROXY(IRemoteTest, RemoteTestProxy)
QV_COM_PROXY(IStatusTest, StatusProxy)

}  // namespace comtest
