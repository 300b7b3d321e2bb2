// The menu bar. Each menu's action follows its model at once (caption, separator, enabling,
// check mark, visibility); only a change of which items a menu holds makes the bar again.
#include "menu_bar.h"

#include <QMenu>
#include <QTimer>

#include "forms/form.h"
#include "forms/intrinsic.h"
#include "text_1252.h"
#include "view_hooks.h"

namespace forms::qt {

class MenuBar::Item final : public View {
 public:
  Item(MenuBar &owner, Menu &menu, QAction *action)
      : owner_(owner), menu_(menu), action_(action), built_(menu.items()) {
    menu_.attach(this);
  }
  ~Item() override {
    if (!gone_ && menu_.view() == this) menu_.attach(nullptr);
  }

  void refresh() override {
    if (gone_) return;
    if (menu_.items() != built_) return owner_.rebuild_later();
    apply();
    // A top-level menu shown or hidden may bring or take away the whole bar.
    if (menu_.top_level()) views::form_changed(menu_.form());
  }
  void forget() override {
    gone_ = true;
    owner_.rebuild_later();
  }

  void apply() {
    action_->setSeparator(menu_.separator());
    // A separator's "-" is no text to show beside its line.
    action_->setText(menu_.separator() ? QString() : from_1252(menu_.get_Caption()));
    action_->setEnabled(menu_.get_Enabled());
    action_->setVisible(menu_.get_Visible());
    // Only a checked item is checkable: an unchecked one shows no empty box.
    action_->setCheckable(menu_.get_Checked());
    action_->setChecked(menu_.get_Checked());
  }
  void click() {
    if (!gone_) menu_.user_click();
  }

 private:
  MenuBar &owner_;
  Menu &menu_;
  QAction *action_;
  std::vector<Menu *> built_;
  bool gone_ = false;
};

MenuBar::MenuBar(Form &form, QWidget *window) : form_(form), bar_(new QMenuBar(window)) { build(); }

MenuBar::~MenuBar() {
  items_.clear();
  delete bar_;
}

int MenuBar::height() const { return form_.has_menu_bar() ? bar_->sizeHint().height() : 0; }

void MenuBar::rebuild_later() {
  if (pending_) return;
  pending_ = true;
  QTimer::singleShot(0, bar_, [this] {
    build();
    views::form_changed(form_);
  });
}

void MenuBar::build() {
  pending_ = false;
  items_.clear();
  bar_->clear();
  // Later: the bar may be made again from a handler of one of these very menus.
  for (QObject *old : made_) old->deleteLater();
  made_.clear();
  for (Control *control : form_.all_controls()) {
    auto *menu = dynamic_cast<Menu *>(control);
    if (menu != nullptr && menu->top_level()) add(bar_, *menu);
  }
}

void MenuBar::add(QWidget *into, Menu &menu) {
  QAction *action = nullptr;
  QMenu *opened = nullptr;
  if (menu.items().empty()) {
    action = new QAction(bar_);
    made_.push_back(action);
  } else {
    opened = new QMenu(bar_);
    action = opened->menuAction();
    made_.push_back(opened);
  }
  Item *item = items_.emplace_back(std::make_unique<Item>(*this, menu, action)).get();
  if (opened == nullptr) {
    QObject::connect(action, &QAction::triggered, [item] { item->click(); });
  } else {
    // A menu's Click runs as it opens, so that its code can set its items first.
    QObject::connect(opened, &QMenu::aboutToShow, [item] { item->click(); });
    for (Menu *sub : menu.items()) add(opened, *sub);
  }
  into->addAction(action);
  item->apply();
}

}  // namespace forms::qt
