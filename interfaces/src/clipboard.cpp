/*
 * Gives the six IQVClipBoard methods consecutive dispatch ids, 0x60030000 to 0x60030005, which
 * must stay fixed because automation clients may have stored them.
 */
#include "interfaces/clipboard.h"

namespace qv {

QV_COM_TABLE(IQVClipBoard,
             QV_COM_METHOD(IQVClipBoard, GetFormatID, 0x60030000),
             QV_COM_METHOD(IQVClipBoard, FormatNames, 0x60030001),
             QV_COM_METHOD(IQVClipBoard, GetFormatText, 0x60030002),
             QV_COM_METHOD(IQVClipBoard, Clear, 0x60030003),
             QV_COM_METHOD(IQVClipBoard, SetText, 0x60030004),
             QV_COM_METHOD(IQVClipBoard, GetText, 0x60030005))

}  // namespace qv
