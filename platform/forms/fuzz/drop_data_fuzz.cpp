// Reads drag data as another process may offer it: any MIME types with any bytes become a data
// object without a crash, names that cannot be formats passed over.
#include <QMimeData>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "qt/mime_data.h"
#include "temp_dir.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  static TempDir dir;
  setenv("QV_RUNTIME_DIR", dir.path().c_str(), 1);
  // Lines of "type" then "bytes", in pairs.
  std::string_view input(reinterpret_cast<const char *>(data), size);
  QMimeData offered;
  while (!input.empty()) {
    size_t end = input.find('\n');
    std::string_view type = input.substr(0, end);
    input = end == std::string_view::npos ? std::string_view() : input.substr(end + 1);
    end = input.find('\n');
    std::string_view bytes = input.substr(0, end);
    input = end == std::string_view::npos ? std::string_view() : input.substr(end + 1);
    offered.setData(QString::fromUtf8(type.data(), static_cast<qsizetype>(type.size())),
                    QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())));
  }
  forms::DataObject read = forms::qt::to_data_object(offered);
  if (read.GetFormat(forms::cf_text) != offered.hasText()) std::abort();
  return 0;
}
