// Up-down arrows. They show no value of their own: each press (repeated while the arrow is held)
// asks the model for a step, which the delta notification may refuse.
#include "up_down_widget.h"

#include <QToolButton>
#include <QVBoxLayout>

namespace forms::qt {
namespace {

QToolButton *arrow(Qt::ArrowType direction, QWidget *parent) {
  auto *button = new QToolButton(parent);
  button->setArrowType(direction);
  button->setAutoRepeat(true);
  button->setFocusPolicy(Qt::NoFocus);
  button->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
  return button;
}

}  // namespace

std::unique_ptr<ControlWidget> make_up_down_widget(UpDown &spin, QWidget *parent) {
  auto *arrows = new QWidget(parent);
  auto *layout = new QVBoxLayout(arrows);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  QToolButton *up = arrow(Qt::UpArrow, arrows), *down = arrow(Qt::DownArrow, arrows);
  up->setObjectName("up");
  down->setObjectName("down");
  layout->addWidget(up);
  layout->addWidget(down);
  QObject::connect(up, &QToolButton::clicked, [&spin] { spin.user_spin(1); });
  QObject::connect(down, &QToolButton::clicked, [&spin] { spin.user_spin(-1); });
  return std::make_unique<ControlWidget>(spin, arrows);
}

}  // namespace forms::qt
