// Class registration in the machine scope of the settings store, under Software\Classes, with
// the keys and values a class's registry script writes:
//
//   <ProgID>                         @ = description; CLSID\@ = {clsid}
//   <version-independent ProgID>     @ = description; CLSID\@ = {clsid}; CurVer\@ = <ProgID>
//   CLSID\{clsid}                    @ = description; AppID = {appid}; ProgID\@;
//                                    VersionIndependentProgID\@; Programmable; TypeLib\@;
//                                    InprocServer32\@ = library, ThreadingModel, or
//                                    LocalServer32\@ = program, Instancing = SingleUse | MultiUse
//   AppID\{appid}                    @ = application name
//   AppID\<executable>               AppID = {appid}
//   TypeLib\{libid}\<version>         @ = type library name (for a class that names its library)
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "com/guid.h"
#include "settings/settings.h"

namespace com {

enum class Server { in_process, local };
enum class Instancing { single_use, multi_use };

struct ClassRegistration {
  Guid clsid;
  std::string description;                 // "TagEditor Class"
  std::string progid;                      // "QVTagEditor.TagEditor.1"; empty for none
  std::string version_independent_progid{};  // "QVTagEditor.TagEditor"; empty for none
  Server server = Server::in_process;
  Instancing instancing = Instancing::multi_use;  // of a local server
  std::string threading_model = "Apartment";      // of an in-process server
  std::optional<Guid> typelib{};
  std::string typelib_name{};           // "QVUTILITYLAUNCHERLib": writes the TypeLib key; empty for none
  std::string typelib_version = "1.0";
  std::optional<Guid> appid{};
  std::string appid_name{};  // "QVTagEditor"
  std::string executable{};  // "QVTagEditor.EXE": the key that names the AppID; empty for none
};

// The entries of the classes one server (a library or a program, by its absolute path) serves.
class Registration {
 public:
  explicit Registration(std::string server_path) : server_path_(std::move(server_path)) {}
  Registration &add(ClassRegistration entry);

  // Writes every entry, replacing what the class keys held before.
  settings::Status write() const;
  // Removes every key the entries wrote, with its subkeys, but not the parents AppID and CLSID.
  settings::Status remove() const;

 private:
  std::string server_path_;
  std::vector<ClassRegistration> entries_;
};

// The registry path of a class key: "Software\Classes\" + key.
std::string classes_key(std::string_view key);

}  // namespace com
