// The events of the tree control (the interface __QorvTree), which its container sinks: node
// clicks and mouse actions, and the two requests a workbench answers, CreateControl (open a
// plug-in when the tree has no frame) and CreateNewTree (open a namespace path in a new tree).
// The dispatch ids are the events' own; the tree raises them, the container handles them.
#pragma once

#include <string>

#include "com/member_table.h"

namespace qv {

class IQorvTreeEvents : public com::IDispatch {
 public:
  QV_COM_INTERFACE("{88FD13E7-3D7B-11D4-91AF-0050DA2B1839}")
  virtual void NodeClick(com::Ptr<com::IDispatch> &node, int16_t &button, std::string &node_class) = 0;
  virtual void NodeDblClick(com::Ptr<com::IDispatch> &node, int16_t &button, std::string &node_class) = 0;
  virtual void OLEDragOver(com::Ptr<com::IDispatch> &data, int32_t &effect, int16_t &button, int16_t &shift, float &x,
                           float &y, int16_t &state) = 0;
  virtual void OLEDragDrop(com::Ptr<com::IDispatch> &data, int32_t &effect, int16_t &button, int16_t &shift, float &x,
                           float &y) = 0;
  virtual void OLECompleteDrag(int32_t &effect) = 0;
  virtual void OLEGiveFeedback(int32_t &effect, bool &default_cursors) = 0;
  virtual void NodeMouseDown(com::Ptr<com::IDispatch> &node, int16_t &button, int16_t &shift, float &x, float &y,
                             std::string &node_class) = 0;
  virtual void NodeMouseUp(com::Ptr<com::IDispatch> &node, int16_t &button, int16_t &shift, float &x, float &y,
                           std::string &node_class) = 0;
  virtual void ProvideFeedback(const std::string &description, float max, float min, float current) = 0;
  virtual void OLEStartDrag(com::Ptr<com::IDispatch> &data, int32_t &allowed_effects) = 0;
  // The container makes the control of prog_id and answers its extender in control and the
  // object of the window that holds it in container.
  virtual void CreateControl(const std::string &prog_id, const std::string &caption, com::Ptr<com::IDispatch> &control,
                             com::Ptr<com::IDispatch> &container) = 0;
  virtual void CreateNewTree(const std::string &ads_path, int32_t &status) = 0;
};

}  // namespace qv
