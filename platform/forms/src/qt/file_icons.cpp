// The desktop's icon of a file, drawn at the small icon size.
#include <QBuffer>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QIcon>
#include <QPixmap>

#include "forms/application.h"
#include "forms/picture.h"

namespace forms {

Picture file_icon(const std::string &path) {
  const QFileInfo file(QString::fromStdString(path));
  if (!file.exists() || !ensure_application()) return {};
  const QIcon icon = QFileIconProvider().icon(file);
  const QPixmap pixmap = icon.isNull() ? QPixmap() : icon.pixmap(16, 16);
  if (pixmap.isNull()) return {};
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  if (!pixmap.save(&buffer, "PNG")) return {};
  return Picture{bytes.toStdString()};
}

}  // namespace forms
