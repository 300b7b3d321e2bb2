// The clipboard: the display's, where there is one, else one of this process.
#include "forms/clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include "com/error.h"
#include "forms/application.h"
#include "text_1252.h"

namespace forms::Clipboard {
namespace {

DataObject &without_display() {
  static DataObject data;
  return data;
}

const QMimeData *shown() { return QGuiApplication::clipboard()->mimeData(); }

// Puts data beside what the clipboard holds: Basic's SetText and SetData add a format.
void put(int16_t format, const std::string &bytes) {
  auto *data = new QMimeData;
  if (const QMimeData *held = shown()) {
    for (const QString &mime : held->formats()) data->setData(mime, held->data(mime));
  }
  if (format == cf_text) data->setText(qt::from_1252(bytes));
  else data->setData(QString::fromStdString(mime_type(format)), QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())));
  QGuiApplication::clipboard()->setMimeData(data);
}

}  // namespace

void Clear() {
  if (!ensure_application()) return without_display().Clear();
  QGuiApplication::clipboard()->clear();
}

void SetText(const std::string &text) { SetData(cf_text, text); }

std::string GetText() {
  if (!ensure_application()) return without_display().GetText();
  const QMimeData *data = shown();
  return data != nullptr && data->hasText() ? qt::to_1252(data->text()) : std::string();
}

bool GetFormat(int16_t format) {
  if (!ensure_application()) return without_display().GetFormat(format);
  const QMimeData *data = shown();
  if (data == nullptr) return false;
  return format == cf_text ? data->hasText() : data->hasFormat(QString::fromStdString(mime_type(format)));
}

void SetData(int16_t format, const std::string &bytes) {
  if (!ensure_application()) return without_display().SetData(format, bytes);
  put(format, bytes);
}

std::string GetData(int16_t format) {
  if (!ensure_application()) return without_display().GetData(format);
  if (format == cf_text) return GetText();
  if (!GetFormat(format)) com::raise(461);
  QByteArray bytes = shown()->data(QString::fromStdString(mime_type(format)));
  return std::string(bytes.constData(), static_cast<size_t>(bytes.size()));
}

std::vector<int16_t> formats() {
  if (!ensure_application()) return without_display().formats();
  std::vector<int16_t> present;
  const QMimeData *data = shown();
  if (data == nullptr) return present;
  for (const QString &mime : data->formats()) {
    std::optional<int16_t> format = format_of_mime_type(mime.toStdString());
    if (format && std::find(present.begin(), present.end(), *format) == present.end()) present.push_back(*format);
  }
  return present;
}

}  // namespace forms::Clipboard
