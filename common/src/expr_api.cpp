// The flat evaluator API over the compiler and the machine. Nothing throws across it.
#include <cstdio>
#include <cstring>
#include <new>

#include "expr_code.h"
#include "expr_lexer.h"
#include "expr_numbers.h"

using namespace qv::expr;

namespace {

// The value goes back to EXPR_NONE together with the text, since a string result points into
// result_text.
void clear_result(EXPR_CTX& ctx) {
    ctx.result = EXPR_VALUE{{0}, EXPR_NONE};
    ctx.result_text.clear();
}

void clear_run(EXPR_CTX& ctx) {
    ctx.stack.clear();
    ctx.temporaries.clear();
}

void clear_code(EXPR_CTX& ctx) {
    ctx.code.clear();
    ctx.compiled = false;
}

}  // namespace

extern "C" {

// The context keeps both pointers but does not own them: expr_free leaves them alone, so they must
// outlive their use here. Either may be null; without a reader the built-in one serves, and
// without symbols any name fails to compile.
EXPR_CTX* expr_new(EXPR_SYMBOLS* symbols, EXPR_READER* reader) {
    EXPR_CTX* ctx = new (std::nothrow) EXPR_CTX;
    if (!ctx) return nullptr;
    ctx->symbols = symbols;
    ctx->reader = reader;
    return ctx;
}

void expr_free(EXPR_CTX* ctx) { delete ctx; }

// Drops the code and run data but keeps the last result and both error keys, which stay readable.
void expr_reset(EXPR_CTX* ctx) {
    if (!ctx) return;
    clear_code(*ctx);
    clear_run(*ctx);
}

int32_t expr_compile(EXPR_CTX* ctx, const char* text) {
    if (!ctx) return -1;
    EXPR_READER builtin{};
    builtin.consume = expr_builtin_consume;
    builtin.peek = expr_builtin_peek;
    // The built-in reader lives on this call's stack, so the caller's pointer, null included, is
    // put back before returning. Otherwise the context would hold a dangling reader.
    EXPR_READER* saved = ctx->reader;
    if (!ctx->reader) ctx->reader = &builtin;
    ctx->reader->pos = text ? text : "";
    clear_code(*ctx);
    clear_run(*ctx);
    ctx->compile_error = compile_code(*ctx);
    ctx->reader = saved;
    if (ctx->compile_error) {
        // A failed compile may have stored part of the code, which must not be left to run.
        clear_code(*ctx);
        return -1;
    }
    ctx->compiled = true;
    return 0;
}

int32_t expr_evaluate(EXPR_CTX* ctx) {
    if (!ctx) return -1;
    // The old result goes first, so after a failed run the value getters report none instead of a
    // stale value.
    clear_result(*ctx);
    ctx->run_error = nullptr;
    clear_run(*ctx);
    if (!ctx->compiled || ctx->code.empty()) {
        ctx->run_error = "NOEXPR";
        return -1;
    }
    ctx->run_error = run_code(*ctx);
    if (!ctx->run_error) {
        try {
            ctx->result = ctx->stack.back();
            if (ctx->result.type == EXPR_STRING) {
                // The string may live in the run's temporaries, which clear_run empties below. It
                // is copied into the context first and the result pointed at the copy, which lasts
                // until the next evaluation or expr_free.
                ctx->result_text = ctx->result.v.s;
                ctx->result.v.s = ctx->result_text.c_str();
            }
        } catch (const std::bad_alloc&) {
            clear_result(*ctx);
            ctx->run_error = "NOMEMORY";
        }
    }
    clear_run(*ctx);
    return ctx->run_error ? -1 : 0;
}

const char* expr_compile_error(const EXPR_CTX* ctx) { return ctx ? ctx->compile_error : nullptr; }

const char* expr_run_error(const EXPR_CTX* ctx) { return ctx ? ctx->run_error : nullptr; }

int32_t expr_value_type(const EXPR_CTX* ctx) { return ctx ? ctx->result.type : EXPR_NONE; }

// Converts whatever type the result has. Without a result it stores 0 and returns -1; value may be
// null when only the status matters.
int32_t expr_value_long(const EXPR_CTX* ctx, int32_t* value) {
    const bool has = ctx && ctx->result.type != EXPR_NONE;
    if (value) *value = has ? as_long(ctx->result) : 0;
    return has ? 0 : -1;
}

int32_t expr_value_double(const EXPR_CTX* ctx, double* value) {
    const bool has = ctx && ctx->result.type != EXPR_NONE;
    if (value) *value = has ? as_double(ctx->result) : 0.0;
    return has ? 0 : -1;
}

// A double is written with six decimals, so 0.5 gives "0.500000", unlike as_text, which uses the
// shorter %g form. Text that does not fit is cut to len - 1 characters.
int32_t expr_value_text(const EXPR_CTX* ctx, char* buf, int32_t len) {
    if (!buf || len <= 0) return -1;
    buf[0] = '\0';
    if (!ctx || ctx->result.type == EXPR_NONE) return -1;
    switch (ctx->result.type) {
        case EXPR_LONG: std::snprintf(buf, static_cast<size_t>(len), "%d", ctx->result.v.l); break;
        case EXPR_DOUBLE: std::snprintf(buf, static_cast<size_t>(len), "%f", ctx->result.v.d); break;
        default: std::snprintf(buf, static_cast<size_t>(len), "%s", ctx->result.v.s); break;
    }
    return 0;
}

}  // extern "C"
