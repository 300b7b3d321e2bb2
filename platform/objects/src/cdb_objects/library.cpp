/*
 * Passes the class records of nine object classes to QV_COM_LIBRARY, by address, as this library's
 * classes.
 */
#include "cdb_classes.h"
#include "com/library.h"

QV_COM_LIBRARY(&objects::record_path_class, &objects::field_class, &objects::fields_class, &objects::tag_attributes_class,
               &objects::record_class, &objects::table_data_class, &objects::template_replication_class,
               &objects::template_presentation_class, &objects::generated_values_class)
