/*
 * Builds the main window around a Workbench and keeps its tabs, Window menu and status text in
 * step with the workbench's frames. User actions go to the workbench, which reports changes
 * through FramesChanged; follow_frames then compares its frames with pages_, the map from frame to
 * tab page. While that runs, following_ keeps the tab signals it causes from going back as user
 * choices. The constructor hooks up the callback and hands over the window handle, start() opens
 * the pane, and closeEvent lets the workbench refuse the closing.
 */
#include "workbench_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QMenuBar>
#include <QSplitter>
#include <QStatusBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include "form_holder.h"
#include "forms/qt_host.h"

namespace host::ui {

// The three widgets start without a parent; the splitter and the status bar adopt them below and
// from then on delete them with the window.
WorkbenchWindow::WorkbenchWindow(Workbench &workbench)
    : workbench_(workbench), pane_place_(new QWidget), tabs_(new QTabWidget), status_(new QLabel("Ready")) {
  setWindowTitle("Config Workbench");
  resize(1000, 640);
  auto *splitter = new QSplitter(this);
  new QVBoxLayout(pane_place_);
  pane_place_->layout()->setContentsMargins(0, 0, 0, 0);
  splitter->addWidget(pane_place_);
  splitter->addWidget(tabs_);
  splitter->setStretchFactor(1, 3);
  splitter->setSizes({280, 720});
  setCentralWidget(splitter);
  tabs_->setTabsClosable(true);
  tabs_->setDocumentMode(true);
  // Qt merely asks here and leaves the tab in place; it goes when follow_frames finds that the
  // frame is gone.
  connect(tabs_, &QTabWidget::tabCloseRequested, this, [this](int index) {
    if (PlugInFrame *frame = frame_of_tab(index)) workbench_.close_frame(*frame, unload_by_user);
  });
  // Adding, removing and selecting tabs in follow_frames raises this signal as well, hence the
  // check of following_. With no tab left the index is -1, for which frame_of_tab finds no frame.
  connect(tabs_, &QTabWidget::currentChanged, this, [this](int index) {
    if (PlugInFrame *frame = frame_of_tab(index); frame != nullptr && !following_) workbench_.bring_to_front(*frame);
  });

  QMenu *file = menuBar()->addMenu("&File");
  QAction *close_frame = file->addAction("&Close Frame", this, [this] {
    if (PlugInFrame *frame = workbench_.current()) workbench_.close_frame(*frame, unload_by_user);
  });
  close_frame->setShortcut(QKeySequence("Ctrl+W"));
  file->addSeparator();
  file->addAction("E&xit", this, [this] { close(); });
  window_menu_ = menuBar()->addMenu("&Window");
  fill_window_menu();
  statusBar()->addWidget(status_, 1);

  workbench_.FramesChanged = [this] { follow_frames(); };
  // winId() creates the native window if there is none yet, so the workbench has its handle before
  // start() opens the pane.
  workbench_.set_main_window_handle(static_cast<int32_t>(winId()));
}

// A pane that is missing or has no form leaves its place empty, and the tabs still get filled.
void WorkbenchWindow::start() {
  workbench_.open_pane();
  if (PlugInFrame *pane = workbench_.pane(); pane != nullptr && pane->form() != nullptr) {
    pane_place_->layout()->addWidget(new FormHolder(*pane->form(), pane_place_));
  }
  show_status();
  follow_frames();
}

PlugInFrame *WorkbenchWindow::frame_of_tab(int index) const {
  QWidget *page = tabs_->widget(index);
  for (const auto &[frame, shown] : pages_) {
    if (shown == page) return frame;
  }
  return nullptr;
}

// Frames still present move from pages_ to kept, so what remains in pages_ has lost its frame or
// its site. With pages for A and B and sited frames B and C, B keeps its page, C gets a new one
// and A's is deleted.
void WorkbenchWindow::follow_frames() {
  following_ = true;
  std::map<PlugInFrame *, QWidget *> kept;
  for (const std::unique_ptr<PlugInFrame> &frame : workbench_.frames()) {
    if (!frame->sited()) continue;
    auto found = pages_.find(frame.get());
    QWidget *page = found != pages_.end() ? found->second : nullptr;
    if (page == nullptr) {
      page = new FormHolder(*frame->form(), tabs_);
      tabs_->addTab(page, QString());
    }
    tabs_->setTabText(tabs_->indexOf(page), forms::qt_host::from_1252(frame->caption()));
    kept[frame.get()] = page;
    if (found != pages_.end()) pages_.erase(found);
  }
  // The forms of closed frames are gone with them: their places go now, before they can be
  // laid out again.
  for (const auto &[frame, page] : pages_) {
    tabs_->removeTab(tabs_->indexOf(page));
    // removeTab takes the page out of the tabs but does not delete it.
    delete page;
  }
  pages_ = std::move(kept);
  if (auto current = pages_.find(workbench_.current()); current != pages_.end()) tabs_->setCurrentWidget(current->second);
  fill_window_menu();
  show_status();
  following_ = false;
}

// An empty status leaves the previous text standing, at first "Ready".
void WorkbenchWindow::show_status() {
  if (!workbench_.status_text().empty()) status_->setText(forms::qt_host::from_1252(workbench_.status_text()));
}

void WorkbenchWindow::fill_window_menu() {
  window_menu_->clear();
  int number = 1;
  for (const std::unique_ptr<PlugInFrame> &frame : workbench_.frames()) {
    // The action captures this plain pointer by value, as the loop's reference would be gone by
    // the time the item is chosen.
    PlugInFrame *listed = frame.get();
    QAction *item = window_menu_->addAction(QString("&%1 %2").arg(number++).arg(forms::qt_host::from_1252(frame->caption())),
                                            this, [this, listed] { workbench_.bring_to_front(*listed); });
    item->setCheckable(true);
    item->setChecked(listed == workbench_.current());
  }
  if (!workbench_.frames().empty()) window_menu_->addSeparator();
  QAction *close_all = window_menu_->addAction("Close &All", this, [this] { workbench_.close_all(unload_by_user); });
  close_all->setEnabled(!workbench_.frames().empty());
}

void WorkbenchWindow::closeEvent(QCloseEvent *event) {
  if (!workbench_.exit()) {
    event->ignore();
    return;
  }
  // Cleared once exit() has agreed, so that a later change in the workbench, which outlives this
  // window in main, cannot call into it.
  workbench_.FramesChanged = nullptr;
  event->accept();
}

}  // namespace host::ui
