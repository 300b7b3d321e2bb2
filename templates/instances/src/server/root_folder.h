// The folder that the root above an instantiated object stands for, by its template's kind.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "interfaces/templatelib.h"
#include "templatelib/ao_constants.h"

namespace templatelib {

struct RootFolder {
  std::string ContainerID;  // the root's
  std::string TemplateID;   // that of the root's in-memory template
};

// A record's or a file's root and the root's template stand for the folder of the kind; an
// application object's root is contained by the object's own template, under the folder of
// application objects. Nothing for groups, macros and any other kind, which leave both as made.
inline std::optional<RootFolder> RootFolderOf(qv::I_AOObject &AO) {
  const int32_t kind = AO.get_ObjectType();
  const char *folder = FolderOfKind(kind);
  if (folder == nullptr) return std::nullopt;
  return RootFolder{kind == qv::AOApplicationObject ? AO.get_ID() : std::string(folder), folder};
}

}  // namespace templatelib
