// The member tables of the remote test interfaces.
#include "remote_test_interfaces.h"

namespace comtest {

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
             QV_COM_METHOD(IRemoteTest, StartOwnServer, 12))

QV_COM_TABLE(IHubTest,
             QV_COM_METHOD(IHubTest, Advise, 1),
             QV_COM_GET(IHubTest, SinkCount, 2),
             QV_COM_METHOD(IHubTest, ProcessId, 3),
             QV_COM_METHOD(IHubTest, FireSync, 4),
             QV_COM_METHOD(IHubTest, FireQueued, 5),
             QV_COM_METHOD(IHubTest, FireAsk, 6),
             QV_COM_LET(IHubTest, Kept, 7),
             QV_COM_GET(IHubTest, Kept, 7))

QV_COM_TABLE(ISinkTest,
             QV_COM_METHOD(ISinkTest, Event, 1),
             QV_COM_METHOD(ISinkTest, Ask, 2),
             QV_COM_GET(ISinkTest, Log, 3))

QV_COM_TABLE(IStatusTest,
             QV_COM_METHOD(IStatusTest, BlockStatusBegin, 1),
             QV_COM_METHOD(IStatusTest, BlockStatus, 2),
             QV_COM_METHOD(IStatusTest, BlockStatusEnd, 3))

}  // namespace comtest
