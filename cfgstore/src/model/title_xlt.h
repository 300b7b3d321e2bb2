// The per-language title translation files msg/<lang>/ac2ctmap.act that the map reader
// translates titles with, and the maintenance of the table map from the title lists. None of
// this runs in a session; the map frees the translation state when it is freed.
#pragma once

#include <cstdint>
#include <new>

struct QVCFG_ACMAP;

// Links a new definition into the map for every .ac file named by the title lists ac/ttitles,
// ac/titles, ac/thidden and ac/textern that the map lacks; 0, or -1 when any list failed.
int32_t acmap_read_title_lists(QVCFG_ACMAP* map, const char* install_dir);
// Writes ac/ac2ct.map from the map, then extends and writes the translation files; 0 or -1.
int32_t acmap_write(QVCFG_ACMAP* map, const char* install_dir);

// Makes one record per installed language with the path of its file (once per process);
// 0, or -1 when a path cannot be made.
int32_t xlt_init(const char* install_dir);
// Reads each language's file and checks its pairs against the map's ACs in map order; 0 or -1.
int32_t xlt_read(const QVCFG_ACMAP* map);
// Adds the pairs of the ACs that the files do not cover yet; 0 or -1.
int32_t xlt_extend(const QVCFG_ACMAP* map);
// Writes each language's file; 0 or -1.
int32_t xlt_write();
// Forgets every language record and its pairs.
void xlt_free();


// Reports "nomem" with the caption of the map's messages.
void acmap_report_nomem();
// The result of work, or -1 (reported) when memory runs out on the way.
template <typename Work>
int32_t acmap_guarded(Work work) {
    try {
        return work();
    } catch (const std::bad_alloc&) {
        acmap_report_nomem();
        return -1;
    }
}
