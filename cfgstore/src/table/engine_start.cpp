#include "table/engine_start.h"

#include "dbase/dbase.h"
#include "table/engine_errors.h"

namespace {

dbase::Code4 g_context;
bool g_started = false;
bool g_table_settings = false;
int32_t g_users = 0;  // only grows: nothing ends the engine

}  // namespace

dbase::Code4* sv_engine_start() {
    if (!g_started) {
        if (dbase::code4init(&g_context) != 0) return nullptr;
        g_started = true;
        // A duplicate key in a unique tag refuses the row, production indexes are opened by
        // the callers, and the engine reports nothing itself.
        g_context.default_unique = dbase::e4unique;
        g_context.auto_open = false;
        g_context.reports_off = true;
        g_context.error_hook = cfg_engine_error_hook;
        g_context.severe_hook = cfg_engine_severe_hook;
    }
    ++g_users;
    return &g_context;
}

dbase::Code4* engine_context() { return g_started ? &g_context : nullptr; }

dbase::Code4* table_engine_start() {
    dbase::Code4* context = sv_engine_start();
    if (!context || g_table_settings) return context;
    g_table_settings = true;
    context->default_unique = dbase::e4unique;
    context->auto_open = false;
    context->report_open = false;
    context->report_field_name = false;
    context->report_go = false;
    context->report_skip = true;
    context->report_tag_name = true;
    context->read_lock = true;
    context->safety = false;
    context->reports_off = false;
    return context;
}
