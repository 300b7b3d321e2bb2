/*
 * Hands the command class and both status classes to the library macro.
 */
#include "MenuCommands.h"
#include "ObjectStatus.h"
#include "com/library.h"

QV_COM_LIBRARY(&plns::menu_commands_class, &plns::rename_status_class, &plns::delete_status_class)
