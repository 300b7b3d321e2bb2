/*
 * Keeps name and value pairs in one process-wide vector, sorted so that names are found by binary
 * search, and evaluates expression text against them. During an evaluation the expression engine
 * resolves names through lookup_symbol, which copies table entries into symbol storage. That
 * storage must outlive the compiled code, and is emptied before and after each evaluation. The
 * table, the symbols and the context are shared without a lock, so calls must not overlap.
 */
#include "acfile/define_table.h"

#include <algorithm>
#include <deque>
#include <new>
#include <string>
#include <vector>

#include "expr_eval.h"

namespace {

struct Define {
    std::string name;
    int32_t value;
};

std::vector<Define> g_defines;  // sorted by name, byte order

// The symbols that one evaluation looked up; the compiled code points at them.
std::deque<EXPR_SYMBOL> g_symbols;
// A deque that grows at its end leaves its elements where they are, so the pointers to earlier
// names and symbols hold while further ones are added. A vector could move them.
std::deque<std::string> g_symbol_names;

// Gives the first entry not less than name, which is also where name would be inserted. With A and
// C in the table, B yields the slot of C, so callers must still compare the names.
std::vector<Define>::iterator find_slot(const char* name) {
    return std::lower_bound(g_defines.begin(), g_defines.end(), name,
                            [](const Define& d, const char* n) { return d.name < n; });
}

const Define* find(const char* name) {
    auto it = find_slot(name);
    return it != g_defines.end() && it->name == name ? &*it : nullptr;
}

EXPR_SYMBOL* lookup_symbol(EXPR_SYMBOLS*, const char* name) {
    const Define* d = find(name);
    if (!d) return nullptr;
    try {
        g_symbol_names.push_back(d->name);
        EXPR_SYMBOL& s = g_symbols.emplace_back();
        s.name = g_symbol_names.back().c_str();
        s.type = EXPR_LONG;
        s.value.l = d->value;
        return &s;
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

// Nothing to fetch: lookup_symbol has already stored the value in the symbol.
int32_t read_symbol(EXPR_SYMBOLS*, EXPR_SYMBOL*, int32_t) { return 0; }

EXPR_SYMBOLS g_interface{lookup_symbol, read_symbol, nullptr};
EXPR_CTX* g_context = nullptr;  // made at the first use, kept for the process

void forget_symbols() {
    g_symbols.clear();
    g_symbol_names.clear();
}

}  // namespace

int32_t define_lookup(const char* name, int32_t* value) {
    const Define* d = name ? find(name) : nullptr;
    if (!d) return -2;
    if (value) *value = d->value;
    return 0;
}

int32_t define_insert(const char* name, int32_t value) {
    auto it = find_slot(name);
    if (it != g_defines.end() && it->name == name) return it->value == value ? 0 : 1;
    try {
        // Reserving may reallocate the vector and invalidate the iterator, so the place is kept as
        // an index.
        const auto at = it - g_defines.begin();
        if (g_defines.size() == g_defines.capacity()) g_defines.reserve(g_defines.size() + 16);
        g_defines.insert(g_defines.begin() + at, Define{name, value});
        return 0;
    } catch (const std::bad_alloc&) {
        return -1;
    }
}

int32_t define_value_of_text(const char* text, int32_t* value) {
    if (!text) return -1;
    if (!g_context) g_context = expr_new(&g_interface, nullptr);
    if (!g_context) return -1;
    forget_symbols();
    int32_t result = 0;
    const bool ok = expr_compile(g_context, text) == 0 && expr_evaluate(g_context) == 0 &&
                    expr_value_long(g_context, &result) == 0;
    // The compiled code points at the symbols, so it is reset before they are freed; the result
    // has already been copied out.
    expr_reset(g_context);
    forget_symbols();
    if (!ok) return -1;
    if (value) *value = result;
    return 0;
}

// The order is by name, so a value needs a full scan. The returned text is valid until the table
// next changes.
const char* define_find_name(int32_t value) {
    for (const Define& d : g_defines)
        if (d.value == value) return d.name.c_str();
    return nullptr;
}

void define_table_clear() {
    g_defines.clear();
    g_defines.shrink_to_fit();
    forget_symbols();
}
