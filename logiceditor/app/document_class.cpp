/*
 * Describes the document class and writes it together with the file types, turning the outcome
 * into a process exit code.
 */
#include "document_class.h"

#include "com/library.h"
#include "file_types.h"

namespace exprit {

com::ClassRegistration DocumentClassRegistration() {
  return {.clsid = com::Guid::parse(kDocumentClsid).value(),
          .description = "Math and Logic Document",
          .progid = kDocumentProgId,
          .server = com::Server::local,
          .instancing = com::Instancing::single_use};
}

settings::Status WriteDocumentClass() {
  com::Registration registration(com::program_path());
  registration.add(DocumentClassRegistration());
  return registration.write();
}

int RegisterServer() {
  // The class goes first; if it cannot be written, the file types are not tried.
  if (WriteDocumentClass() != settings::Status::ok) return 1;
  return RegisterFileTypes() == 0 ? 0 : 1;
}

// The class needs no step of its own, since UnregisterFileTypes also deletes its CLSID key.
int UnregisterServer() { return UnregisterFileTypes() == 0 ? 0 : 1; }

}  // namespace exprit
