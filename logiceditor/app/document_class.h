// The registration of the editor's document class: a local server, a process per object.
#pragma once

#include "com/registration.h"

namespace exprit {

com::ClassRegistration DocumentClassRegistration();
// The class's entries, naming this program as its server.
settings::Status WriteDocumentClass();

// -RegServer: the class and the file types; -UnregServer: the file types and the class. 0, or 1
// when the settings could not be written.
int RegisterServer();
int UnregisterServer();

}  // namespace exprit
