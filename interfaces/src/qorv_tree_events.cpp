/*
 * Assigns dispatch ids 1 to 12 to the events of the tree.
 */
#include "interfaces/qorv_tree_events.h"

namespace qv {

// COM automation delivers an event by its id, so a handler recognises NodeClick by the number 1.
// Reordering lines is harmless, but changing a number breaks existing handlers.
QV_COM_TABLE(IQorvTreeEvents,
             QV_COM_METHOD(IQorvTreeEvents, NodeClick, 1),
             QV_COM_METHOD(IQorvTreeEvents, NodeDblClick, 2),
             QV_COM_METHOD(IQorvTreeEvents, OLEDragOver, 3),
             QV_COM_METHOD(IQorvTreeEvents, OLEDragDrop, 4),
             QV_COM_METHOD(IQorvTreeEvents, OLECompleteDrag, 5),
             QV_COM_METHOD(IQorvTreeEvents, OLEGiveFeedback, 6),
             QV_COM_METHOD(IQorvTreeEvents, NodeMouseDown, 7),
             QV_COM_METHOD(IQorvTreeEvents, NodeMouseUp, 8),
             QV_COM_METHOD(IQorvTreeEvents, ProvideFeedback, 9),
             QV_COM_METHOD(IQorvTreeEvents, OLEStartDrag, 10),
             QV_COM_METHOD(IQorvTreeEvents, CreateControl, 11),
             QV_COM_METHOD(IQorvTreeEvents, CreateNewTree, 12))

}  // namespace qv
