/*
 * Shows a tab strip's model as a Qt tab bar. A click is handed to the model first, and the bar is
 * then refreshed from whatever the model holds. Texts and selection therefore flow from model to
 * bar.
 */
#include "tab_strip_widget.h"

#include <QTabBar>

#include "text_1252.h"

namespace forms::qt {
namespace {

class TabStripWidget final : public ControlWidget {
 public:
  TabStripWidget(TabStrip &strip, QTabBar *bar) : ControlWidget(strip, bar), strip_(strip), bar_(bar) {
    bar_->setDrawBase(true);
    bar_->setExpanding(false);
    // The model decides whether a click changes the page; the refresh then shows its choice.
    QObject::connect(bar_, &QTabBar::tabBarClicked, [this](int index) {
      strip_.user_select(index);
      apply();
    });
  }

 protected:
  void refresh_own() override {
    const std::vector<std::string> &tabs = strip_.tabs();
    while (bar_->count() > static_cast<int>(tabs.size())) bar_->removeTab(bar_->count() - 1);
    // Tabs that already exist are renamed in place and only the missing ones added: going from 2
    // to 3 tabs sets two texts and appends one.
    for (size_t index = 0; index < tabs.size(); ++index) {
      QString text = from_1252(tabs[index]);
      int at = static_cast<int>(index);
      if (at < bar_->count()) bar_->setTabText(at, text);
      else bar_->addTab(text);
    }
    // A negative index leaves the bar's current tab alone.
    if (strip_.get_SelectedIndex() >= 0) bar_->setCurrentIndex(strip_.get_SelectedIndex());
  }

 private:
  TabStrip &strip_;
  QTabBar *bar_;
};

}  // namespace

std::unique_ptr<ControlWidget> make_tab_strip_widget(TabStrip &strip, QWidget *parent) {
  return std::make_unique<TabStripWidget>(strip, new QTabBar(parent));
}

}  // namespace forms::qt
