#include "server/CEditorInstanceMutex.h"

#include <cstdio>

#include "com/error.h"

namespace tageditor {

CEditorInstanceMutex &CEditorInstanceMutex::instance() {
  static CEditorInstanceMutex guard;
  return guard;
}

CEditorInstanceMutex::CEditorInstanceMutex() {
  try {
    mutex_ = std::make_unique<com::NamedMutex>(name);
  } catch (const com::Error &error) {
    // Without a run-time directory the guard knows of no other editor: every one is the first.
    std::fprintf(stderr, "CEditorInstanceMutex - %s\n", error.description().c_str());
  }
}

}  // namespace tageditor
