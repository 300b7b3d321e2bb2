// libMgmtkit.so: the creatable classes of the security administration library.
#include "com/library.h"
#include "objects/admin_classes.h"

QV_COM_LIBRARY_WITH_STEP(&mgmtkit::RegisterAdminApp, &mgmtkit::admin_data_lib_class, &mgmtkit::admin_ret_val_class)
