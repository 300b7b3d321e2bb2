// The task groups: which group each task belongs to and the groups' captions, read once per
// control from the task-group node class and its "TG_CAPTION <n>" values.
#include <optional>

#include "com/array.h"
#include "com/basic.h"
#include "com/collection.h"
#include "host/QorvTree.h"
#include "host/passing_over.h"
#include "node_classes.h"
#include "settings/settings.h"

namespace qorvtree {
namespace {

constexpr char task_group_prefix[] = "Task Group";

}  // namespace

// A task named by two groups keeps the first; every failing statement is passed over.
void QorvTree::LoadTaskGroups() {
  mTaskGroupMap = com::make<com::Collection>();
  mTaskGroupCaptions.assign(1, "");
  com::Ptr<qv::INodeProperties> properties;
  passing_over([&] { properties = mNodeClasses->Item(NC_TASKGROUP)->get_Properties(); });
  int32_t count = 0;
  if (properties) passing_over([&] { count = properties->get_Count(); });
  for (int32_t i = 1; i <= count; ++i) {
    passing_over([&] {
      com::Ptr<qv::INodeProperty> property = properties->get_Item(com::Variant(i));
      const std::string name = property->get_Name();
      if (!name.starts_with(task_group_prefix)) return;
      const std::string caption = ReadTaskGroupCaption(com::Trim(name.substr(sizeof task_group_prefix - 1)));
      mTaskGroupCaptions.push_back(caption);
      const com::Variant members = mStringProcessing->Split(property->get_Value(), com::Variant::missing());
      const com::Array &list = members.array();
      for (int32_t k = 1; k <= list.ubound(); ++k) {
        passing_over([&] { mTaskGroupMap->Add(com::Variant(caption), com::Variant(com::UCase(com::CStr(list.get({k}))))); });
      }
    });
  }
  mTaskGroupsLoaded = true;
}

// A string value, cut at its first NUL; "" when there is none or it has another type.
std::string QorvTree::ReadTaskGroupCaption(const std::string &GroupNumber) {
  settings::Key key;
  if (settings::open_key(settings::Scope::machine, std::string(node_classes_key) + "\\" + NC_TASKGROUP, key) !=
      settings::Status::ok) {
    return "";
  }
  std::optional<settings::Value> value = key.typed_value("TG_CAPTION " + GroupNumber);
  if (!value || value->type != settings::ValueType::string) return "";
  return value->text.substr(0, value->text.find('\0'));
}

}  // namespace qorvtree
