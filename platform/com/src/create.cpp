// Finding registered classes and creating their objects.
#include "com/create.h"

#include <dlfcn.h>

#include <map>
#include <mutex>

#include "in_process_factory.h"
#include "settings/settings.h"

namespace com {
namespace {

using GetClassObject = IClassFactory *(*)(const Guid *clsid);

// Gives nothing when the key cannot be opened, so callers treat an unregistered class as an
// ordinary case and decide themselves whether to try elsewhere or raise.
std::optional<std::string> class_value(const std::string &key, std::string_view name) {
  settings::Key found;
  if (settings::open_key(settings::Scope::machine, classes_key(key), found) != settings::Status::ok) return std::nullopt;
  return found.value(name);
}

[[noreturn]] void cannot_create(std::string_view name) { throw Error(err::cannot_create, std::string(name)); }

// ProgIDs that follow CurVer to one another end after a few steps.
constexpr int max_versions = 8;

// Accepts a CLSID in braces or a ProgID. A ProgID without a CLSID of its own is replaced by the
// one its CurVer names, and the search starts again. A malformed CLSID fails at once, without
// trying CurVer, and the error carries the name the caller gave, not the one reached.
Guid clsid_of(std::string_view name) {
  if (!name.empty() && name.front() == '{') {
    std::optional<Guid> clsid = Guid::parse(name);
    if (!clsid) cannot_create(name);
    return *clsid;
  }
  std::string progid(name);
  // The bound also ends a cycle: two ProgIDs naming each other as CurVer are tried four times
  // each, then the creation fails.
  for (int step = 0; step < max_versions; ++step) {
    if (std::optional<std::string> clsid = class_value(progid + "\\CLSID", "@")) {
      std::optional<Guid> parsed = Guid::parse(*clsid);
      if (!parsed) cannot_create(name);
      return *parsed;
    }
    std::optional<std::string> current = class_value(progid + "\\CurVer", "@");
    if (!current) break;
    progid = *current;
  }
  cannot_create(name);
}

// One mutex guards all three members; library_entry takes no lock itself and relies on its caller
// holding it.
struct ClassCache {
  // Recursive: a library's initialisation, run by dlopen under the lock, may create objects.
  std::recursive_mutex mutex;
  std::map<Guid, Ptr<IClassFactory>> factories;
  std::map<std::string, GetClassObject> libraries;  // by path; never unloaded, objects may outlive a use
  LocalActivator local_activator = nullptr;
};

// Built on first use, so it is ready even when objects are created during static initialisation.
ClassCache &cache() {
  static ClassCache instance;
  return instance;
}

// Only the absolute path of the entry: never a search along the library path or from the
// current directory, which would let another library stand in for the registered one.
GetClassObject library_entry(const std::string &path) {
  if (path.empty() || path.front() != '/') return nullptr;
  auto &libraries = cache().libraries;
  auto found = libraries.find(path);
  if (found != libraries.end()) return found->second;
  // RTLD_NOW makes a library with unresolved symbols fail here rather than in a later call, and
  // RTLD_LOCAL keeps its symbols from serving libraries loaded later.
  void *handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) return nullptr;
  auto entry = reinterpret_cast<GetClassObject>(dlsym(handle, "qvcom_get_class_object"));
  if (entry == nullptr) {
    // Nothing from this library is in use yet, so it can be closed. The failure is not cached, and
    // a later request loads it again.
    dlclose(handle);
    return nullptr;
  }
  libraries.emplace(path, entry);
  return entry;
}

Ptr<IClassFactory> in_process_factory(const ClassLocation &location, std::string_view name) {
  std::lock_guard lock(cache().mutex);
  auto found = cache().factories.find(location.clsid);
  if (found != cache().factories.end()) return found->second;
  GetClassObject entry = library_entry(location.path);
  if (entry == nullptr) cannot_create(name);
  // The entry returns a reference that now belongs to the caller; adopt() takes it over without
  // adding another.
  Ptr<IClassFactory> factory = Ptr<IClassFactory>::adopt(entry(&location.clsid));
  if (!factory) cannot_create(name);
  // If a nested creation during loading has already stored a factory for this CLSID, emplace
  // leaves that one in place.
  cache().factories.emplace(location.clsid, factory);
  return factory;
}

}  // namespace

ClassLocation find_class(std::string_view name) {
  ClassLocation location;
  location.clsid = clsid_of(name);
  std::string key = "CLSID\\" + location.clsid.text();
  // An in-process library wins over a local server when a class has both.
  if (std::optional<std::string> library = class_value(key + "\\InprocServer32", "@")) {
    location.server = Server::in_process;
    location.path = *library;
    return location;
  }
  if (std::optional<std::string> program = class_value(key + "\\LocalServer32", "@")) {
    location.server = Server::local;
    location.path = *program;
    std::optional<std::string> instancing = class_value(key + "\\LocalServer32", "Instancing");
    // Only the exact text "SingleUse" selects single use; a missing or different value means multi
    // use.
    location.instancing = instancing && *instancing == "SingleUse" ? Instancing::single_use : Instancing::multi_use;
    return location;
  }
  cannot_create(name);
}

Variant CreateObject(std::string_view name) {
  ClassLocation location = find_class(name);
  if (location.server == Server::local) {
    LocalActivator activator;
    {
      std::lock_guard lock(cache().mutex);
      // The pointer is copied under the lock and called after it, so starting a server does not
      // block other threads that need the cache.
      activator = cache().local_activator;
    }
    if (activator == nullptr) cannot_create(name);
    return activator(location, name);
  }
  Ptr<IDispatch> object = in_process_factory(location, name)->CreateInstance();
  if (!object) cannot_create(name);
  return object;
}

// Returns null for a class served by another program, but raises for a name that cannot be found
// or loaded.
Ptr<IClassFactory> InProcessFactory(std::string_view name) {
  ClassLocation location = find_class(name);
  if (location.server != Server::in_process) return nullptr;
  return in_process_factory(location, name);
}

void set_local_activator(LocalActivator activator) {
  std::lock_guard lock(cache().mutex);
  cache().local_activator = activator;
}

}  // namespace com
