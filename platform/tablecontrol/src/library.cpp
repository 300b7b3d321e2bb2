/*
 * Names the table control's class to the COM library macro.
 */
#include "QvCfg.h"
#include "com/library.h"

QV_COM_LIBRARY(&tablecontrol::table_control_class)
