// The automation objects through which plug-ins and the tree reach the workbench's containers:
// a ContainerObject stands for the form of a frame (its caption, size, scale and window), a
// ControlExtender for a control placed on it (the control itself as Object, its place and
// visibility). Both are late-bound; once their form or control goes (forget), their members
// raise 91.
#pragma once

#include <string>

#include "com/object.h"
#include "forms/form.h"
#include "forms/user_control.h"

namespace host {

class IContainerObject : public com::IDispatch {
 public:
  QV_COM_INTERFACE("{04838CD9-CB22-44E7-AB7C-9A58AF9D9424}")
  virtual std::string get_Caption() = 0;
  virtual void put_Caption(const std::string &value) = 0;
  virtual int32_t get_Width() = 0;
  virtual void put_Width(int32_t value) = 0;
  virtual int32_t get_Height() = 0;
  virtual void put_Height(int32_t value) = 0;
  virtual int32_t get_ScaleWidth() = 0;
  virtual int32_t get_ScaleHeight() = 0;
  virtual int32_t get_ScaleLeft() = 0;
  virtual int32_t get_ScaleTop() = 0;
  virtual int32_t get_hWnd() = 0;
  virtual void Show() = 0;
  virtual void Hide() = 0;
};

class ContainerObject final : public com::Object<ContainerObject, IContainerObject> {
 public:
  explicit ContainerObject(forms::Form &form) : form_(&form), hwnd_(forms::new_window_handle()) {}
  // The form is going: the object no longer reaches it.
  void forget() { form_ = nullptr; }

  std::string get_Caption() override { return form().get_Caption(); }
  void put_Caption(const std::string &value) override { form().put_Caption(value); }
  int32_t get_Width() override { return form().get_Width(); }
  void put_Width(int32_t value) override { form().put_Width(value); }
  int32_t get_Height() override { return form().get_Height(); }
  void put_Height(int32_t value) override { form().put_Height(value); }
  int32_t get_ScaleWidth() override { return form().get_ScaleWidth(); }
  int32_t get_ScaleHeight() override { return form().get_ScaleHeight(); }
  int32_t get_ScaleLeft() override { return form().get_ScaleLeft(); }
  int32_t get_ScaleTop() override { return form().get_ScaleTop(); }
  int32_t get_hWnd() override {
    form();
    return hwnd_;
  }
  void Show() override { form().Show(); }
  void Hide() override { form().Hide(); }

 private:
  forms::Form &form();
  forms::Form *form_;
  int32_t hwnd_;
};

class IControlExtender : public com::IDispatch {
 public:
  QV_COM_INTERFACE("{17B73D61-DB4A-4370-9E8E-9AC240E3E8DD}")
  // The control itself.
  virtual com::Ptr<com::IDispatch> get_Object() = 0;
  virtual void Move(float left, float top, float width, float height) = 0;
  virtual bool get_Visible() = 0;
  virtual void put_Visible(bool value) = 0;
  virtual int32_t get_Left() = 0;
  virtual int32_t get_Top() = 0;
  virtual int32_t get_Width() = 0;
  virtual int32_t get_Height() = 0;
  // The object of the container the control is placed on.
  virtual com::Ptr<com::IDispatch> get_Container() = 0;
};

class ControlExtender final : public com::Object<ControlExtender, IControlExtender> {
 public:
  ControlExtender(com::Ptr<com::IDispatch> control, forms::UserControl &surface, com::Ptr<com::IDispatch> container)
      : control_(std::move(control)), surface_(&surface), container_(std::move(container)) {}
  void forget();

  com::Ptr<com::IDispatch> get_Object() override;
  void Move(float left, float top, float width, float height) override;
  bool get_Visible() override { return surface().get_Visible(); }
  void put_Visible(bool value) override { surface().put_Visible(value); }
  int32_t get_Left() override { return surface().get_Left(); }
  int32_t get_Top() override { return surface().get_Top(); }
  int32_t get_Width() override { return surface().get_Width(); }
  int32_t get_Height() override { return surface().get_Height(); }
  com::Ptr<com::IDispatch> get_Container() override { return container_; }

 private:
  forms::UserControl &surface();
  com::Ptr<com::IDispatch> control_;
  forms::UserControl *surface_;
  com::Ptr<com::IDispatch> container_;
};

}  // namespace host
