// The caption of the grid's frame in the workbench, from the template the workbench gave: its
// macros replaced by the shown table's application, domain, task, name and title.
#include <string>
#include <utility>

#include "Grid.h"
#include "com/basic.h"
#include "com/error.h"

namespace qorvgrid {

void Grid::SetFrameCaptionFromTemplate(qv::IRecordPath &path) {
  if (!mFrame) return;
  std::string path_text;
  path.PathText(true, false, 0, false, path_text);
  int16_t levels = 0;
  path.LevelCount(levels);
  std::string table;
  path.Part(levels, table);
  const std::string application = path.get_Application();
  // The workbench's templates write the macros in upper case, as its menus do: they are found
  // in any case. The longer ones go before their prefixes.
  std::string caption = mCaptionTemplate;
  const auto replace = [&caption](const char *macro, const std::string &value) {
    caption = com::Replace(caption, macro, value, 1, -1, com::Compare::text);
  };
  replace("$QvappDir", application);
  replace("$Qvapp", application);
  replace("$QorvDir", mQorv);
  replace("$Qorv", mQorv);
  replace("$Path", path_text);
  replace("$Domain", path.get_Domain());
  replace("$Task", path.get_Task());
  if (com::InStr(caption, "$TableDescription", com::Compare::text) > 0) {
    EventQueue::Busy waiting(queue_);
    if (!connection_.cdb_data()) com::raise(com::err::object_not_set);
    com::Ptr<qv::IRecordPath> asked(&path);
    replace("$TableDescription", com::CStr(connection_.cdb_data()->TableDescription(asked)));
  }
  replace("$Table", table);
  mFrame->SetFrameCaption(mHWnd, caption);
}

}  // namespace qorvgrid
