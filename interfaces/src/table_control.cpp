/*
 * Publishes the one event of IQvCfgEvents, MessageBox, under id 1.
 */
#include "interfaces/table_control.h"

namespace qv {

QV_COM_TABLE(IQvCfgEvents, QV_COM_METHOD(IQvCfgEvents, MessageBox, 1))

}  // namespace qv
