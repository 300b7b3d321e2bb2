/*
 * Describes the plug-in hosting interfaces to COM automation, with proxies for ICWPlugIn and
 * ICWFrame and a table alone for ICWProduct. The two proxied sides meet through plain IDispatch
 * pointers: SetCWFrame passes a frame into a plug-in, and CreatePlugInFrame returns an object from
 * the frame. Neither proxy therefore depends on the other's interface type. Return codes, error
 * text and cancel values pass through the overrides without being examined, so acting on them is
 * left to the caller.
 */
#include "interfaces/host_plugins.h"

#include "com/typed_proxy.h"

namespace qv {

// CaptionTemplateString uses id 17 for both reading and writing, and the two entries must stay
// equal. In the ICWProduct table the ADsPath pair shares 3 and the next entry is 5, so 4 is unused
// there.
QV_COM_TABLE(ICWPlugIn,
             QV_COM_METHOD(ICWPlugIn, ClearProperties, 3),
             QV_COM_METHOD(ICWPlugIn, DesiredHeightTwips, 4),
             QV_COM_METHOD(ICWPlugIn, DesiredWidthTwips, 5),
             QV_COM_METHOD(ICWPlugIn, GetLastError, 6),
             QV_COM_METHOD(ICWPlugIn, GetProperty, 7),
             QV_COM_METHOD(ICWPlugIn, GetRequiredPropertiesList, 8),
             QV_COM_GET(ICWPlugIn, hWnd, 9),
             QV_COM_METHOD(ICWPlugIn, SetProperty, 10),
             QV_COM_METHOD(ICWPlugIn, SetObject, 11),
             QV_COM_METHOD(ICWPlugIn, Show, 12),
             QV_COM_METHOD(ICWPlugIn, QueryUnload, 13),
             QV_COM_METHOD(ICWPlugIn, QuerySynchronize, 14),
             QV_COM_METHOD(ICWPlugIn, SetCWFrame, 15),
             QV_COM_METHOD(ICWPlugIn, DoSynchronize, 16),
             QV_COM_GET(ICWPlugIn, CaptionTemplateString, 17),
             QV_COM_LET(ICWPlugIn, CaptionTemplateString, 17))

QV_COM_TABLE(ICWProduct,
             QV_COM_GET(ICWProduct, ADsPath, 3),
             QV_COM_LET(ICWProduct, ADsPath, 3),
             QV_COM_METHOD(ICWProduct, SetCWFrame, 5),
             QV_COM_METHOD(ICWProduct, Show, 6))

QV_COM_TABLE(ICWFrame,
             QV_COM_METHOD(ICWFrame, CreatePlugInFrame, 3),
             QV_COM_METHOD(ICWFrame, SetFrameCaption, 4),
             QV_COM_GET(ICWFrame, MainWindowHandle, 5))

namespace {

class CWPlugInProxy final : public com::TypedProxy<ICWPlugIn> {
 public:
  using TypedProxy::TypedProxy;
  void ClearProperties() override { forward<&ICWPlugIn::ClearProperties>(); }
  float DesiredHeightTwips() override { return forward<&ICWPlugIn::DesiredHeightTwips>(); }
  float DesiredWidthTwips() override { return forward<&ICWPlugIn::DesiredWidthTwips>(); }
  // Not the Win32 function of the same name: this asks the plug-in itself and yields text, not the
  // calling thread's error code.
  std::string GetLastError() override { return forward<&ICWPlugIn::GetLastError>(); }
  com::Variant GetProperty(const std::string &name) override { return forward<&ICWPlugIn::GetProperty>(name); }
  com::Variant GetRequiredPropertiesList() override { return forward<&ICWPlugIn::GetRequiredPropertiesList>(); }
  int32_t get_hWnd() override { return forward<&ICWPlugIn::get_hWnd>(); }
  void SetProperty(const std::string &name, const com::Variant &value) override {
    forward<&ICWPlugIn::SetProperty>(name, value);
  }
  int32_t SetObject(const com::Ptr<com::IDispatch> &object) override { return forward<&ICWPlugIn::SetObject>(object); }
  int32_t Show() override { return forward<&ICWPlugIn::Show>(); }
  // The method returns void and unload_mode is passed by value, so an objection to unloading can
  // come back only through cancel. The override does not initialise cancel, so the caller should
  // set it before the call.
  void QueryUnload(int32_t &cancel, int32_t unload_mode) override {
    forward<&ICWPlugIn::QueryUnload>(cancel, unload_mode);
  }
  void QuerySynchronize(int32_t &cancel, const std::string &synch_key, int32_t sync_style) override {
    forward<&ICWPlugIn::QuerySynchronize>(cancel, synch_key, sync_style);
  }
  void SetCWFrame(const com::Ptr<com::IDispatch> &frame) override { forward<&ICWPlugIn::SetCWFrame>(frame); }
  void DoSynchronize() override { forward<&ICWPlugIn::DoSynchronize>(); }
  std::string get_CaptionTemplateString() override { return forward<&ICWPlugIn::get_CaptionTemplateString>(); }
  void put_CaptionTemplateString(const std::string &value) override {
    forward<&ICWPlugIn::put_CaptionTemplateString>(value);
  }
};

class CWFrameProxy final : public com::TypedProxy<ICWFrame> {
 public:
  using TypedProxy::TypedProxy;
  // Besides the returned pointer, new_window and handled are non-const references and can carry
  // results back. Several neighbours share a type, such as window_style with window_position and
  // width_twips with height_twips, so a swapped pair among these twelve arguments would go
  // unnoticed by the compiler.
  com::Ptr<com::IDispatch> CreatePlugInFrame(const std::string &prog_id, const std::string &caption,
                                             const std::string &path, int32_t window_style, int32_t window_position,
                                             bool from_menu, bool &new_window, bool &handled, int32_t width_twips,
                                             int32_t height_twips, bool cache_enable,
                                             const std::string &caption_template) override {
    return forward<&ICWFrame::CreatePlugInFrame>(prog_id, caption, path, window_style, window_position, from_menu,
                                                  new_window, handled, width_twips, height_twips, cache_enable,
                                                  caption_template);
  }
  void SetFrameCaption(int32_t hwnd, const std::string &caption) override {
    forward<&ICWFrame::SetFrameCaption>(hwnd, caption);
  }
  // The handle travels as a 32-bit integer. That is enough even in a 64-bit process, because
  // Windows keeps only 32 significant bits in a window handle.
  int32_t get_MainWindowHandle() override { return forward<&ICWFrame::get_MainWindowHandle>(); }
};

}  // namespace

QV_COM_PROXY(ICWPlugIn, CWPlugInProxy)
QV_COM_PROXY(ICWFrame, CWFrameProxy)

bool detail::host_plugin_proxies() { return true; }

}  // namespace qv
