// AOEventServer: the application-object hub and the namespace relay, a multi-use local server
// (one process per user), which ends once no client holds one of its objects. -RegServer and
// -UnregServer write and remove its registration.
#include "AOEventServer.h"
#include "hubs/hub_program.h"

int main(int argc, char **argv) { return hubs::serve_hub(argc, argv, ao_events::ao_event_server_class); }
