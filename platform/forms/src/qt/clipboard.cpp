// The clipboard: the display's, where there is one, else one of this process.
#include "forms/clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include "com/error.h"
#include "forms/application.h"
#include "mime_data.h"
#include "text_1252.h"

namespace forms::Clipboard {
namespace {

// Sends each clipboard call one of two ways: without an application to show things, to a static
// DataObject that lives as long as the process, otherwise to Qt's clipboard. The public functions
// test ensure_application before they call shown or put, because those two reach for
// QGuiApplication's clipboard without a test of their own. Reads fetch the mime data afresh each
// time, and SetText goes through SetData.
DataObject &without_display() {
  static DataObject data;
  return data;
}

const QMimeData *shown() { return QGuiApplication::clipboard()->mimeData(); }

// Puts data beside what the clipboard holds: Basic's SetText and SetData add a format.
void put(int16_t format, const std::string &bytes) {
  // setMimeData replaces the whole content and takes ownership of data, so the formats already
  // held are first copied into a new object.
  auto *data = new QMimeData;
  if (const QMimeData *held = shown()) {
    for (const QString &mime : held->formats()) data->setData(mime, held->data(mime));
  }
  // This comes after the copy, so that old bytes of the same format can't overwrite the new ones.
  qt::put_format(*data, format, bytes);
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
  const QMimeData *data = shown();
  std::optional<std::string> bytes = data == nullptr ? std::nullopt : qt::bytes_of(*data, format);
  // A format not there: text reads empty, any other raises 461.
  if (!bytes && format != cf_text) com::raise(461);
  return bytes.value_or(std::string());
}

std::vector<int16_t> formats() {
  if (!ensure_application()) return without_display().formats();
  const QMimeData *data = shown();
  return data == nullptr ? std::vector<int16_t>{} : qt::formats_of(*data);
}

}  // namespace forms::Clipboard
