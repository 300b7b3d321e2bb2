/*
 * Looks up a text in the thread's resource store, falls back to the deliverable's own table and
 * fills in the arguments. Both loaders go through ask_store, which makes the store on first use
 * and turns its com::Error into a false answer. The state is per thread, so it needs no lock.
 */
#include "localization/localization_functions.h"

#include <vector>

#include "com/basic.h"
#include "com/create.h"
#include "com/late_binding.h"

namespace localization {
namespace {

constexpr std::string_view store_progid = "QVRESOURCESTORE.QVResources.1";

struct ThreadState {
  com::Variant store;  // Nothing until made
  bool initialised = false;
};

ThreadState &state() {
  thread_local ThreadState current;
  return current;
}

bool blank(std::string_view text) { return text.find_first_not_of(' ') == std::string_view::npos; }

// An argument that cannot become a string yields an empty text, so the arguments after it keep
// their positions.
std::string text_of(const com::Variant &arg) {
  try {
    return com::CStr(arg);
  } catch (const com::Error &) {
    return {};
  }
}

std::string filled(const std::string &text, std::span<const com::Variant> args) {
  // Without arguments, "%s" and a written "\n" stay in the text as they are.
  if (args.empty()) return text;
  std::vector<std::string> texts;
  for (const com::Variant &arg : args) texts.push_back(text_of(arg));
  return FormatResString(text, texts);
}

// The store's answer through its member, or nothing when there is no store or it raised.
template <class... A>
bool ask_store(std::string_view member, std::string &text, A &&...args) {
  InitResourceStore();
  if (!state().store.is_object()) return false;
  try {
    com::call(state().store, member, std::forward<A>(args)..., int32_t{0}, com::Variant::ref(text));
    return true;
  } catch (const com::Error &) {
    return false;
  }
}

}  // namespace

void InitResourceStore() {
  ThreadState &current = state();
  if (current.initialised) return;
  // Set before the attempt, so that a failure counts too and the thread does not try again.
  current.initialised = true;
  try {
    current.store = com::CreateObject(store_progid);
  } catch (const com::Error &) {
    current.store = com::Variant();
  }
}

std::string LoadModuleStringWith(std::string_view module, int32_t id, std::span<const com::Variant> args) {
  std::string text;
  if (!ask_store("GetModuleString", text, std::string(module), id)) text = OwnString(id);
  if (blank(text)) text = std::to_string(id) + " Not Found";
  return filled(text, args);
}

std::string LoadGlobalStringWith(int32_t id, std::span<const com::Variant> args) {
  std::string text;
  if (!ask_store("GetGlobalString", text, id)) text = OwnString(id);
  return filled(text, args);
}

}  // namespace localization
