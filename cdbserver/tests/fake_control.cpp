/*
 * Builds the member table of IFakeControl, giving its seven methods the numbers 1 to 7 in the
 * order in which the interface declares them.
 */
#include "fake_control.h"

namespace cdbserver::testing {

QV_COM_TABLE(IFakeControl,
             QV_COM_METHOD(IFakeControl, ValErrGetValmsg, 1),
             QV_COM_METHOD(IFakeControl, ValErrGetFldname, 2),
             QV_COM_METHOD(IFakeControl, ValErrGetFldvalue, 3),
             QV_COM_METHOD(IFakeControl, CdbFindFld, 4),
             QV_COM_METHOD(IFakeControl, FldGetTitle, 5),
             QV_COM_METHOD(IFakeControl, CdbGetName, 6),
             QV_COM_METHOD(IFakeControl, CdbGetTitle, 7))

}  // namespace cdbserver::testing
