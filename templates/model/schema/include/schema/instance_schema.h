// The instance database's schema: the tables of templates (class tables), of instances and the
// System table, as the blank database is made from them. Every reader and writer of templates
// and instances relies on these columns and keys; the library itself never creates or alters a
// table: an application's database is a copy of the blank one.
#pragma once

#include <string>
#include <vector>

namespace templatelib {

// The one version of the schema that the library opens, the System row VERSION.
inline constexpr const char *instance_database_version = "Beta 0.96";

// The statements that make an empty instance database: the tables (strict, text compared in any
// case, every column nullable), their indexes and the System row, in that order.
std::vector<std::string> InstanceSchemaStatements();

// Writes a new blank instance database at path (native): made in a temporary file beside it and
// renamed over what is there, so a failure leaves the old file as it was. A com::Error of the
// database layer when it cannot be written.
void WriteBlankInstanceDatabase(const std::string &path);

}  // namespace templatelib
