#include "forms/dialog_template.h"

#include <map>
#include <mutex>

namespace forms {
namespace {

struct Templates {
  std::mutex mutex;
  // Node-based, so a template found stays where it is while others are registered.
  std::map<int32_t, DialogTemplate> by_id;
};

Templates &templates() {
  static Templates all;
  return all;
}

}  // namespace

void register_dialog_template(DialogTemplate dialog) {
  Templates &all = templates();
  std::lock_guard<std::mutex> hold(all.mutex);
  int32_t id = dialog.id;
  all.by_id.insert_or_assign(id, std::move(dialog));
}

const DialogTemplate *find_dialog_template(int32_t id) {
  Templates &all = templates();
  std::lock_guard<std::mutex> hold(all.mutex);
  auto found = all.by_id.find(id);
  return found == all.by_id.end() ? nullptr : &found->second;
}

}  // namespace forms
