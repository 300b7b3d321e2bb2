// The menu bar of a form's window: its top-level menus with their items, kept in step with the
// models; the user's choices reach the items' Click.
#pragma once

#include <QMenuBar>
#include <memory>
#include <vector>

namespace forms {

class Form;
class Menu;

namespace qt {

class MenuBar final {
 public:
  MenuBar(Form &form, QWidget *window);
  ~MenuBar();
  MenuBar(const MenuBar &) = delete;
  MenuBar &operator=(const MenuBar &) = delete;

  QMenuBar *widget() const { return bar_; }
  // The bar's height in pixels, 0 while the form shows no menu bar.
  int height() const;
  // Menus were added or removed: the bar is made again in the next pass of the event loop
  // (not at once, since the change may come from the handler of one of its own items).
  void rebuild_later();

 private:
  class Item;
  void build();
  void add(QWidget *into, Menu &menu);

  Form &form_;
  QMenuBar *bar_;
  std::vector<std::unique_ptr<Item>> items_;
  std::vector<QObject *> made_;
  bool pending_ = false;
};

}  // namespace qt
}  // namespace forms
