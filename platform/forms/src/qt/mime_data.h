// Data objects as Qt's MIME data, the form in which the clipboard and drags carry them between
// processes: text as text/plain, a named format as application/x-quorvane-<name>.
#pragma once

#include <QMimeData>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "forms/data_object.h"

namespace forms::qt {

// Puts bytes of format beside what mime holds.
void put_format(QMimeData &mime, int16_t format, const std::string &bytes);
// The formats mime holds, each once.
std::vector<int16_t> formats_of(const QMimeData &mime);
// The bytes of format, or nothing when mime lacks it.
std::optional<std::string> bytes_of(const QMimeData &mime, int16_t format);

QMimeData *to_mime_data(const DataObject &data);
DataObject to_data_object(const QMimeData &mime);

}  // namespace forms::qt
