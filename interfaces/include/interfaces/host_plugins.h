// The workbench and its plug-ins: ICWPlugIn, which every plug-in offers (the tree, the grid, the
// editor's document), ICWProduct, which the tree offers beside it, and ICWFrame, the workbench's
// frame that plug-ins call back to open and caption frames. The dispatch ids are the interfaces'
// slots; a property's get and let share one.
#pragma once

#include <string>

#include "com/member_table.h"

namespace qv {

class ICWPlugIn : public com::IDispatch {
 public:
  QV_COM_INTERFACE("{E03778E0-CF79-11D3-9162-0050DA2B1839}")
  virtual void ClearProperties() = 0;
  // The size the plug-in asks for, in twips.
  virtual float DesiredHeightTwips() = 0;
  virtual float DesiredWidthTwips() = 0;
  // "" when all is well, else a text to show.
  virtual std::string GetLastError() = 0;
  virtual com::Variant GetProperty(const std::string &name) = 0;
  // The names of the properties the plug-in needs, an array from element 0.
  virtual com::Variant GetRequiredPropertiesList() = 0;
  virtual int32_t get_hWnd() = 0;
  virtual void SetProperty(const std::string &name, const com::Variant &value) = 0;
  virtual int32_t SetObject(const com::Ptr<com::IDispatch> &object) = 0;
  virtual int32_t Show() = 0;
  // unload_mode: 0 the user closes the frame, 1 the workbench does; a cancel other than 0 keeps it.
  virtual void QueryUnload(int32_t &cancel, int32_t unload_mode) = 0;
  // Whether the plug-in may follow synch_key: cancel 0 yes, 1 no, -1 the user cancelled.
  virtual void QuerySynchronize(int32_t &cancel, const std::string &synch_key, int32_t sync_style) = 0;
  virtual void SetCWFrame(const com::Ptr<com::IDispatch> &frame) = 0;
  virtual void DoSynchronize() = 0;
  virtual std::string get_CaptionTemplateString() = 0;
  virtual void put_CaptionTemplateString(const std::string &value) = 0;
};

class ICWProduct : public com::IDispatch {
 public:
  QV_COM_INTERFACE("{4582E1F0-CF6E-11D3-9162-0050DA2B1839}")
  virtual std::string get_ADsPath() = 0;
  virtual void put_ADsPath(const std::string &value) = 0;
  virtual void SetCWFrame(const com::Ptr<com::IDispatch> &frame) = 0;
  virtual void Show() = 0;
};

class ICWFrame : public com::IDispatch {
 public:
  QV_COM_INTERFACE("{CF0F7A30-CF6B-11D3-9162-0050DA2B1839}")
  // Opens (or, with cache_enable, finds) a frame with a plug-in of prog_id and answers the
  // plug-in, Nothing when there is none: then handled says whether the frame dealt with the
  // failure itself. new_window is True for a frame made now.
  virtual com::Ptr<com::IDispatch> CreatePlugInFrame(const std::string &prog_id, const std::string &caption,
                                                     const std::string &path, int32_t window_style,
                                                     int32_t window_position, bool from_menu, bool &new_window,
                                                     bool &handled, int32_t width_twips, int32_t height_twips,
                                                     bool cache_enable, const std::string &caption_template) = 0;
  // Captions the frame whose plug-in answers hwnd as its window.
  virtual void SetFrameCaption(int32_t hwnd, const std::string &caption) = 0;
  // The native id of the workbench's main window (the X11 window), 0 when it has none; a plug-in
  // with a window of its own process makes that window transient for it.
  virtual int32_t get_MainWindowHandle() = 0;
};

namespace detail {
// As ao_event_hub_proxies: keeps the library with the typed proxies linked.
bool host_plugin_proxies();
inline const bool host_plugin_proxies_loaded = host_plugin_proxies();
}  // namespace detail

}  // namespace qv
