#include "cdb_classes.h"
#include "com/library.h"

QV_COM_LIBRARY(&objects::record_path_class)
