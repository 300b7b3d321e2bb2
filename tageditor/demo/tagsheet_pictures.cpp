// tagsheet_pictures <directory> <tag>: the tag sheet of a tag of the application QVAPP (of the
// installation QORV) shown on the display, and a PNG picture of each of its pages written into
// the directory as <n>-<tab>.png, each path printed. Ends 1 without a display or a session, 2
// for a wrong command line.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "com/apartment.h"
#include "forms/application.h"
#include "resources/tag_editor_strings.h"
#include "server/CTagEditor.h"
#include "sheet/CTagSheet.h"

namespace {

// A tab text as a file name: letters and digits kept, anything else a '_'.
std::string file_part(const std::string &text) {
  std::string part;
  for (char c : text) {
    bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
    part += plain ? c : '_';
  }
  return part;
}

}  // namespace

int main(int argc, char **argv) {
  const char *qorv = std::getenv("QORV"), *qvapp = std::getenv("QVAPP");
  if (argc != 3 || qorv == nullptr || qvapp == nullptr) {
    std::fputs("usage: QORV=<installation> QVAPP=<application> tagsheet_pictures <directory> <tag>\n", stderr);
    return 2;
  }
  const std::string directory = argv[1], tag = argv[2];
  com::ApartmentScope apartment;
  com::Ptr<tageditor::CTagEditor> editor = com::make<tageditor::CTagEditor>();
  if (int32_t status = editor->OpenSession(qorv, qvapp); status != 0) {
    std::fprintf(stderr, "tagsheet_pictures: the session did not open (%d)\n", status);
    return 1;
  }
  int result = 0;
  {
    tageditor::CTagSheet sheet(tageditor::GetResString(tageditor::ids::sheet_caption), 0, 0);
    sheet.SetTagObject(*editor, qorv, qvapp, tag);
    if (!sheet.Create()) {
      std::fputs("tagsheet_pictures: no display\n", stderr);
      result = 1;
    }
    for (int32_t index = 0; result == 0 && index < sheet.GetPageCount(); ++index) {
      sheet.SetActivePage(index);
      forms::DoEvents();
      std::string path = directory + "/" + std::to_string(index + 1) + "-" + file_part(sheet.GetPage(index)->title()) +
                         ".png";
      if (!forms::save_picture(sheet, path)) result = 1;
      std::puts(path.c_str());
    }
    sheet.Hide();
  }
  editor->CloseSession();
  return result;
}
