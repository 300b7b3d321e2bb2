/*
 * Lists the class records through which this library's COM objects are created.
 */
#include "com/library.h"
#include "library_classes.h"

QV_COM_LIBRARY(&objects::string_processing_class, &objects::file_routines_class, &objects::guid_lib_class,
               &objects::html_generate_class, &objects::qorv_icons_class, &objects::clipboard_class)
