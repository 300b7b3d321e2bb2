// The widget of each kind of control, each a View of its model.
#pragma once

#include <QIcon>
#include <QPixmap>
#include <QWidget>
#include <memory>
#include <string>

#include "com/variant.h"
#include "forms/control.h"

namespace forms {
class ImageList;
}

namespace forms::qt {

class ControlWidget : public View {
 public:
  // own_font false leaves the widget's font to whoever made it (a hosted control's ui code).
  ControlWidget(Control &control, QWidget *widget, bool own_font = true);
  ~ControlWidget() override;
  ControlWidget(const ControlWidget &) = delete;
  ControlWidget &operator=(const ControlWidget &) = delete;

  QWidget *widget() const { return widget_; }
  Control &control() const { return control_; }
  // The model changed: the widget follows in the next pass of the event loop, once however
  // many changes came (a tree of thousands of nodes is rebuilt once).
  void refresh() final;
  // Puts the common members (geometry, visibility, enabling, tool tip, font, pointer, focus)
  // and then the control's own on the widget now; widgets' signals are held back meanwhile.
  void apply();
  // Applies a refresh that is still waiting for its pass of the event loop.
  void apply_pending() {
    if (pending_) apply();
  }
  void forget() final { gone_ = true; }
  // The model went away before the widget.
  bool gone() const { return gone_; }

 protected:
  virtual void refresh_own() {}

 private:
  Control &control_;
  QWidget *widget_;
  bool own_font_;
  bool pending_ = false, gone_ = false;
  // A refresh queued for after this object is gone finds it expired.
  std::shared_ptr<ControlWidget *> self_ = std::make_shared<ControlWidget *>(this);
};

// The widget for control under parent, or nullptr for a control that shows nothing (image
// lists, common dialogs, menus).
std::unique_ptr<ControlWidget> make_control_widget(Control &control, QWidget *parent);

// The picture of image (a key or index) of images as an icon: none for an empty image or a key
// the list lacks.
QIcon icon_of(ImageList *images, const com::Variant &image);

// A picture as a Qt image: empty when the bytes are no picture.
QPixmap picture_pixmap(const std::string &bytes);

}  // namespace forms::qt
