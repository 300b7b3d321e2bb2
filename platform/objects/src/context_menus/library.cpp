/*
 * Passes the three context-menu class records to QV_COM_LIBRARY.
 */
#include "com/library.h"
#include "context_menus_classes.h"

QV_COM_LIBRARY(&objects::node_class_class, &objects::node_classes_class, &objects::menu_control_class)
