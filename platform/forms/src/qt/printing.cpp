// Print jobs through Qt's printer: a PDF file or the default printer.
#include "forms/printing.h"

#include <unistd.h>

#include <QFontMetrics>
#include <QMarginsF>
#include <QPageLayout>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <filesystem>
#include <system_error>

#include "com/error.h"
#include "forms/application.h"
#include "fonts.h"
#include "settings/settings.h"
#include "text_1252.h"

namespace forms {
namespace {

constexpr const char *error_source = "Printing";
constexpr int32_t twips_per_inch = 1440;
constexpr double margin_millimetres = 12.7;

[[noreturn]] void fail(const std::string &description) {
  throw com::Error(printer_error, error_source, description);
}

// An unopened key and a missing value both give an empty string, which print_target takes as no
// PDF file.
std::string pdf_file_setting() {
  settings::Key key;
  if (settings::open_key(settings::Scope::user, printing_settings_key, key) != settings::Status::ok) return {};
  return key.value(pdf_file_value).value_or(std::string());
}

}  // namespace

// A PDF file in the settings wins and needs no printer at all. Otherwise the default printer is
// taken, then the first one available; only with neither does this fail.
PrintTarget print_target() {
  PrintTarget target;
  target.pdf_file = pdf_file_setting();
  if (!target.pdf_file.empty()) return target;
  if (!ensure_application()) fail("No printer is available");
  QPrinterInfo printer = QPrinterInfo::defaultPrinter();
  if (printer.isNull()) {
    const QStringList names = QPrinterInfo::availablePrinterNames();
    if (names.isEmpty()) fail("No printer is available");
    printer = QPrinterInfo::printerInfo(names.front());
  }
  target.printer = printer.printerName().toStdString();
  return target;
}

// What one job holds while it prints. The painter is declared after the printer it paints on, so
// it is destroyed first. A non-empty temporary names a file that this object must still delete.
struct PrintJob::Device {
  QPrinter printer{QPrinter::HighResolution};
  QPainter painter;
  std::string pdf_file, temporary;
  double pixels_per_twip = 1;

  ~Device() {
    // The painter must end before the file is removed, as ending it finishes the output.
    if (painter.isActive()) painter.end();
    if (!temporary.empty()) {
      std::error_code ignored;
      std::filesystem::remove(temporary, ignored);
    }
  }
  // Adding 0.5 before the cut rounds to the nearest pixel for values from zero up: at 1200 dots
  // per inch, 1000 twips are 833.3 pixels, giving 833, and twips(833) gives 1000 again.
  int px(int32_t twips) const { return static_cast<int>(twips * pixels_per_twip + 0.5); }
  int32_t twips(double pixels) const { return static_cast<int32_t>(pixels / pixels_per_twip + 0.5); }
  // Without ligatures, so that the printed words are found as they are spelt.
  QFont font(const Font &font) {
    QFont printed(qt::font_of(font), &printer);
    printed.setStyleStrategy(QFont::PreferNoShaping);
    return printed;
  }
};

// Name, orientation, margins and output are all set before the painter begins, since the printer's
// setup is fixed once painting starts.
PrintJob::PrintJob(const std::string &document_name, int16_t orientation) {
  PrintTarget target = print_target();
  if (!ensure_application()) fail("No display to print with");
  device_ = std::make_unique<Device>();
  QPrinter &printer = device_->printer;
  printer.setDocName(QString::fromStdString(document_name));
  printer.setPageOrientation(orientation == print_landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
  printer.setPageMargins(QMarginsF(margin_millimetres, margin_millimetres, margin_millimetres, margin_millimetres),
                         QPageLayout::Millimeter);
  if (!target.pdf_file.empty()) {
    device_->pdf_file = target.pdf_file;
    // The pages go to a file beside the target, such as out.pdf.printing-4242 for process 4242.
    // The target stays untouched until Finish, and the shared folder lets a plain rename put the
    // result in place.
    device_->temporary = target.pdf_file + ".printing-" + std::to_string(::getpid());
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(device_->temporary));
  } else {
    printer.setPrinterName(QString::fromStdString(target.printer));
  }
  // Read after the output is chosen, as the resolution may depend on it; 1200 dots per inch gives
  // 0.833 pixels per twip.
  device_->pixels_per_twip = static_cast<double>(printer.resolution()) / twips_per_inch;
  if (!device_->painter.begin(&printer)) {
    std::string where = target.pdf_file.empty() ? "the printer " + target.printer : "the file " + target.pdf_file;
    device_.reset();
    fail("Cannot print to " + where);
  }
}

PrintJob::~PrintJob() = default;

int32_t PrintJob::page_width() const {
  // The page rectangle leaves out the margins, so this is the printable width.
  return device_->twips(device_->printer.pageRect(QPrinter::DevicePixel).width());
}

int32_t PrintJob::page_height() const {
  return device_->twips(device_->printer.pageRect(QPrinter::DevicePixel).height());
}

void PrintJob::NewPage() {
  if (!device_->printer.newPage()) fail("The printer refused a new page");
  // Counted only once the printer has accepted the page.
  ++page_;
}

int32_t PrintJob::text_width(const std::string &text, const Font &font) const {
  // Measured against the printer rather than the screen, so that widths match what DrawText
  // prints.
  QFontMetrics metrics(device_->font(font), &device_->printer);
  return device_->twips(metrics.horizontalAdvance(qt::from_1252(text)));
}

int32_t PrintJob::line_height(const Font &font) const {
  QFontMetrics metrics(device_->font(font), &device_->printer);
  return device_->twips(metrics.height());
}

void PrintJob::DrawText(int32_t left, int32_t top, int32_t width, int32_t height, const std::string &text,
                        const Font &font, TextAlign align) {
  // Empty text or a box without area draws nothing and is no error.
  if (text.empty() || width <= 0 || height <= 0) return;
  QPainter &painter = device_->painter;
  painter.setFont(device_->font(font));
  painter.setPen(Qt::black);
  const QRect box(device_->px(left), device_->px(top), device_->px(width), device_->px(height));
  int flags = Qt::AlignVCenter | Qt::TextSingleLine;
  flags |= align == TextAlign::centre ? Qt::AlignHCenter : align == TextAlign::right ? Qt::AlignRight : Qt::AlignLeft;
  // The save and restore confine the clip to this text; without them later drawing would be cut to
  // the same box.
  painter.save();
  painter.setClipRect(box);
  painter.drawText(box, flags, qt::from_1252(text));
  painter.restore();
}

void PrintJob::DrawBox(int32_t left, int32_t top, int32_t width, int32_t height, bool shaded) {
  QPainter &painter = device_->painter;
  const QRect box(device_->px(left), device_->px(top), device_->px(width), device_->px(height));
  if (shaded) painter.fillRect(box, QColor(0xE0, 0xE0, 0xE0));
  // A pen of width 0 draws a line one pixel wide at any resolution. It comes after the fill, so
  // the shading does not cover the outline.
  painter.setPen(QPen(Qt::black, 0));
  painter.drawRect(box);
}

// Must be called for a PDF to appear under its own name: ending the painter completes the file,
// then the rename replaces the target. If either step fails, temporary is still set and the
// device's destructor deletes the partial file.
void PrintJob::Finish() {
  if (!device_->painter.end()) fail("The pages could not be printed");
  if (device_->temporary.empty()) return;
  std::error_code error;
  std::filesystem::rename(device_->temporary, device_->pdf_file, error);
  if (error) fail("Cannot write the file " + device_->pdf_file + ": " + error.message());
  // The file has moved, so the destructor has nothing left to remove.
  device_->temporary.clear();
}

}  // namespace forms
