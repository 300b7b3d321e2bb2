// The workbench's main window, "Config Workbench": the namespace pane on the left of a splitter,
// the frames of this process as closable tabs on the right, a status bar, and the menus File
// (Close Frame, Exit) and Window (one item per frame, Close All).
#pragma once

#include <QMainWindow>
#include <map>

#include "host/workbench.h"

class QLabel;
class QMenu;
class QTabWidget;

namespace host::ui {

class WorkbenchWindow final : public QMainWindow {
 public:
  explicit WorkbenchWindow(Workbench &workbench);
  // Opens the pane and shows it.
  void start();

 protected:
  void closeEvent(QCloseEvent *event) override;

 private:
  // The tabs and the Window menu follow the workbench's frames.
  void follow_frames();
  void fill_window_menu();
  PlugInFrame *frame_of_tab(int index) const;
  // Shows the workbench's status text, if it has one.
  void show_status();

  Workbench &workbench_;
  QWidget *pane_place_;
  QTabWidget *tabs_;
  QMenu *window_menu_;
  // A label, not a status bar message: a message is cleared as soon as a menu is opened.
  QLabel *status_;
  std::map<PlugInFrame *, QWidget *> pages_;
  bool following_ = false;
};

}  // namespace host::ui
