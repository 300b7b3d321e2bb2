/*
 * Ties two COM interfaces to their classes and implements the members that need a live form or
 * control. ContainerObject and ControlExtender hold plain pointers that are dropped when the site
 * is released, though a plug-in may still hold the objects. form() and surface() therefore test
 * the pointer on each call and raise object_not_set once it is gone.
 */
#include "host/container_objects.h"

#include <cmath>

namespace host {
namespace {

// Rounds halves away from zero: 2.5 becomes 3, where the cast alone would cut it to 2.
int32_t twips(float value) { return static_cast<int32_t>(std::lround(value)); }

}  // namespace

// The get and let entries of a property share one number; a property without a let entry is
// read-only here.
QV_COM_TABLE(IContainerObject,
             QV_COM_GET(IContainerObject, Caption, 1),
             QV_COM_LET(IContainerObject, Caption, 1),
             QV_COM_GET(IContainerObject, Width, 2),
             QV_COM_LET(IContainerObject, Width, 2),
             QV_COM_GET(IContainerObject, Height, 3),
             QV_COM_LET(IContainerObject, Height, 3),
             QV_COM_GET(IContainerObject, ScaleWidth, 4),
             QV_COM_GET(IContainerObject, ScaleHeight, 5),
             QV_COM_GET(IContainerObject, ScaleLeft, 6),
             QV_COM_GET(IContainerObject, ScaleTop, 7),
             QV_COM_GET(IContainerObject, hWnd, 8),
             QV_COM_METHOD(IContainerObject, Show, 9),
             QV_COM_METHOD(IContainerObject, Hide, 10))

QV_COM_TABLE(IControlExtender,
             QV_COM_GET(IControlExtender, Object, 1),
             QV_COM_METHOD(IControlExtender, Move, 2, com::required(1)),
             QV_COM_GET(IControlExtender, Visible, 3),
             QV_COM_LET(IControlExtender, Visible, 3),
             QV_COM_GET(IControlExtender, Left, 4),
             QV_COM_GET(IControlExtender, Top, 5),
             QV_COM_GET(IControlExtender, Width, 6),
             QV_COM_GET(IControlExtender, Height, 7),
             QV_COM_GET(IControlExtender, Container, 8))

forms::Form &ContainerObject::form() {
  if (form_ == nullptr) com::raise(com::err::object_not_set);
  return *form_;
}

void ControlExtender::forget() {
  surface_ = nullptr;
  control_ = nullptr;
}

forms::UserControl &ControlExtender::surface() {
  if (surface_ == nullptr) com::raise(com::err::object_not_set);
  return *surface_;
}

com::Ptr<com::IDispatch> ControlExtender::get_Object() {
  // Called for its check alone, so that a forgotten extender raises instead of answering Nothing.
  surface();
  return control_;
}

// Omitted sizes arrive as 0 (Missing converts so): they keep what the control has.
void ControlExtender::Move(float left, float top, float width, float height) {
  forms::UserControl &placed = surface();
  // Move(100.5, 0, 0, 300) passes 101, 0, -1, 300. A negative size counts as omitted too.
  placed.Move(twips(left), twips(top), width > 0 ? twips(width) : -1, height > 0 ? twips(height) : -1);
}

}  // namespace host
