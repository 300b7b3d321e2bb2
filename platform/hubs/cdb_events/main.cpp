// QorvEventServer: the table-change hub, a multi-use local server (one process per user), which
// ends once no client holds one of its objects. -RegServer and -UnregServer write and remove its
// registration.
#include "QorvEventServer.h"
#include "hubs/hub_program.h"

int main(int argc, char **argv) { return hubs::serve_hub(argc, argv, cdb_events::event_server_class); }
