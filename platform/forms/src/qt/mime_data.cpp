// Data objects as MIME data.
#include "mime_data.h"

#include <algorithm>

#include "com/error.h"
#include "text_1252.h"

namespace forms::qt {
namespace {

// The format a MIME type carries, or nothing: a name the table cannot be read for is passed
// over, as a type of another program is.
std::optional<int16_t> readable_format(const QString &type) {
  try {
    return format_of_mime_type(type.toStdString());
  } catch (const com::Error &) {
    return std::nullopt;
  }
}

}  // namespace

void put_format(QMimeData &mime, int16_t format, const std::string &bytes) {
  if (format == cf_text) mime.setText(from_1252(bytes));
  else mime.setData(QString::fromStdString(mime_type(format)), QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())));
}

std::vector<int16_t> formats_of(const QMimeData &mime) {
  std::vector<int16_t> present;
  for (const QString &type : mime.formats()) {
    std::optional<int16_t> format = readable_format(type);
    if (format && std::find(present.begin(), present.end(), *format) == present.end()) present.push_back(*format);
  }
  return present;
}

std::optional<std::string> bytes_of(const QMimeData &mime, int16_t format) {
  if (format == cf_text) {
    if (!mime.hasText()) return std::nullopt;
    return to_1252(mime.text());
  }
  QString type = QString::fromStdString(mime_type(format));
  if (!mime.hasFormat(type)) return std::nullopt;
  QByteArray bytes = mime.data(type);
  return std::string(bytes.constData(), static_cast<size_t>(bytes.size()));
}

QMimeData *to_mime_data(const DataObject &data) {
  auto *mime = new QMimeData;
  for (int16_t format : data.formats()) put_format(*mime, format, data.GetData(format));
  return mime;
}

DataObject to_data_object(const QMimeData &mime) {
  DataObject data;
  if (mime.hasText()) data.SetText(to_1252(mime.text()));
  // By the types offered, so that a name written in another case than the table's still reads.
  for (const QString &type : mime.formats()) {
    std::optional<int16_t> format = readable_format(type);
    if (!format || data.GetFormat(*format)) continue;
    QByteArray bytes = mime.data(type);
    data.SetData(*format, std::string(bytes.constData(), static_cast<size_t>(bytes.size())));
  }
  return data;
}

}  // namespace forms::qt
