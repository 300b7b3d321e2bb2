// Writing and removing the registry entries of classes.
#include "com/registration.h"

namespace com {
namespace {

// Anything other than single_use yields "MultiUse", so a new enum value would silently be written
// as "MultiUse" until it gets a case of its own.
const char *instancing_text(Instancing instancing) {
  return instancing == Instancing::single_use ? "SingleUse" : "MultiUse";
}

// Dereferences entry.typelib unchecked, so a caller has to test it first; both uses below do, and
// also require a typelib_name.
std::string typelib_key(const ClassRegistration &entry) { return classes_key("TypeLib\\" + entry.typelib->text()); }

// Only records the removals; the caller applies them. The tests for empty names matter:
// classes_key("") is "Software\Classes\", so an empty progid would put the root of all classes up
// for removal.
void remove_keys(settings::Changes &changes, const ClassRegistration &entry) {
  changes.remove_key(classes_key("CLSID\\" + entry.clsid.text()));
  if (!entry.progid.empty()) changes.remove_key(classes_key(entry.progid));
  if (!entry.version_independent_progid.empty()) changes.remove_key(classes_key(entry.version_independent_progid));
  if (entry.appid) changes.remove_key(classes_key("AppID\\" + entry.appid->text()));
  // With an empty executable this path would be the AppID branch itself, which other programs
  // share.
  if (entry.appid && !entry.executable.empty()) changes.remove_key(classes_key("AppID\\" + entry.executable));
  // Same condition as in write(): an entry with a typelib but no typelib_name merely refers to the
  // library and leaves the library's own key alone.
  if (entry.typelib && !entry.typelib_name.empty()) changes.remove_key(typelib_key(entry));
}

void write_progid(settings::Changes &changes, const ClassRegistration &entry, const std::string &progid) {
  changes.set_value(classes_key(progid), "@", entry.description);
  changes.set_value(classes_key(progid + "\\CLSID"), "@", entry.clsid.text());
}

}  // namespace

// For example "CLSID" becomes "Software\Classes\CLSID"; the key is appended as given.
std::string classes_key(std::string_view key) { return "Software\\Classes\\" + std::string(key); }

// Returns the object itself so that calls can be chained. Nothing reaches the registry before
// write() or remove().
Registration &Registration::add(ClassRegistration entry) {
  entries_.push_back(std::move(entry));
  return *this;
}

settings::Status Registration::write() const {
  settings::Changes changes;
  changes.create_key(classes_key("CLSID"));
  for (const ClassRegistration &entry : entries_) {
    // The old keys are recorded for removal ahead of the new values, so that values of an earlier
    // registration which this entry no longer has do not linger.
    remove_keys(changes, entry);
    if (entry.appid) {
      changes.create_key(classes_key("AppID"));
      changes.set_value(classes_key("AppID\\" + entry.appid->text()), "@", entry.appid_name);
      if (!entry.executable.empty()) changes.set_value(classes_key("AppID\\" + entry.executable), "AppID", entry.appid->text());
    }
    if (!entry.progid.empty()) write_progid(changes, entry, entry.progid);
    if (!entry.version_independent_progid.empty()) {
      write_progid(changes, entry, entry.version_independent_progid);
      if (!entry.progid.empty()) {
        // Leads from the name without a version to the current one, for example from Lib.Thing to
        // Lib.Thing.1, so it needs both names.
        changes.set_value(classes_key(entry.version_independent_progid + "\\CurVer"), "@", entry.progid);
      }
    }
    std::string clsid_key = classes_key("CLSID\\" + entry.clsid.text());
    changes.set_value(clsid_key, "@", entry.description);
    if (entry.appid) changes.set_value(clsid_key, "AppID", entry.appid->text());
    if (!entry.progid.empty()) changes.set_value(clsid_key + "\\ProgID", "@", entry.progid);
    if (!entry.version_independent_progid.empty()) {
      changes.set_value(clsid_key + "\\VersionIndependentProgID", "@", entry.version_independent_progid);
    }
    changes.create_key(clsid_key + "\\Programmable");
    if (entry.server == Server::local) {
      changes.set_value(clsid_key + "\\LocalServer32", "@", server_path_);
      changes.set_value(clsid_key + "\\LocalServer32", "Instancing", instancing_text(entry.instancing));
    } else {
      changes.set_value(clsid_key + "\\InprocServer32", "@", server_path_);
      changes.set_value(clsid_key + "\\InprocServer32", "ThreadingModel", entry.threading_model);
    }
    if (entry.typelib) changes.set_value(clsid_key + "\\TypeLib", "@", entry.typelib->text());
    if (entry.typelib && !entry.typelib_name.empty()) {
      changes.create_key(classes_key("TypeLib"));
      changes.set_value(typelib_key(entry) + "\\" + entry.typelib_version, "@", entry.typelib_name);
    }
  }
  return settings::apply(settings::Scope::machine, changes);
}

// Works from the entries added to this object, so they must carry the same ids and names as when
// they were written. The shared parents CLSID, AppID and TypeLib stay, as other classes keep their
// keys there.
settings::Status Registration::remove() const {
  settings::Changes changes;
  for (const ClassRegistration &entry : entries_) remove_keys(changes, entry);
  return settings::apply(settings::Scope::machine, changes);
}

}  // namespace com
