// The session record: the one installation and application a process works on, and the map
// of the installation's ACs. Every handle of the API is reached from it and dies with it.
#pragma once

struct QVCFG_ACMAP;

struct QVCFG_SESS {
    char* install_dir;  // local form
    char* app_dir;      // local form
    QVCFG_ACMAP* ac_map;
};
