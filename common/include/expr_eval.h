/* Expression evaluator: compiles an arithmetic, comparison, logical or string expression once
 * into postfix code and runs it any number of times. Names are resolved and read through the
 * caller's symbol callbacks. Failures answer -1 and leave a short error key in the context
 * (compile keys: NO_END, VALUE, OPENPAREN, CLOSEPAREN, COMMA, NOSYMBOL, VARIABLE, SUBSCRIPT,
 * OPENBRACKET, CLOSEBRACKET, NOMEMORY; run keys: NOEXPR, STACKERR, DIVZERO, MODZERO, BADTYPE,
 * ARRAYBOUNDS, READVAR, NOMEMORY). Nothing is printed. One context is used by one thread. */
#pragma once

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Value types. EXPR_SYMREF appears only inside compiled code. */
enum {
    EXPR_LONG = 0,
    EXPR_DOUBLE = 1,
    EXPR_STRING = 2,
    EXPR_SYMREF = 3,
    EXPR_NONE = 4
};

typedef union EXPR_DATUM {
    int32_t l;
    double d;
    const char* s;
} EXPR_DATUM;

typedef struct EXPR_VALUE {
    EXPR_DATUM v;
    int32_t type; /* EXPR_LONG, EXPR_DOUBLE, EXPR_STRING or EXPR_NONE */
} EXPR_VALUE;

/* A symbol as the caller's lookup answers it. For a string symbol the text stays the caller's;
 * the evaluator copies it when it reads the symbol. */
typedef struct EXPR_SYMBOL {
    const char* name;
    int32_t type;         /* EXPR_LONG, EXPR_DOUBLE or EXPR_STRING */
    int32_t ndims;        /* 0 for a scalar */
    const int32_t* dims;  /* ndims sizes */
    EXPR_DATUM value;     /* current value, made current by the read function */
    struct EXPR_SYMBOL* next; /* the caller's own link */
} EXPR_SYMBOL;

typedef struct EXPR_SYMBOLS EXPR_SYMBOLS;
struct EXPR_SYMBOLS {
    /* The symbol of a name, or null when the name is unknown. */
    EXPR_SYMBOL* (*lookup)(EXPR_SYMBOLS* symbols, const char* name);
    /* Makes the symbol's value current for the element offset; 0, or nonzero on failure. */
    int32_t (*read)(EXPR_SYMBOLS* symbols, EXPR_SYMBOL* symbol, int32_t offset);
    void* data; /* the caller's own */
};

/* Character source of the compiler. `pos` is set to the text by every compilation. */
typedef struct EXPR_READER EXPR_READER;
struct EXPR_READER {
    const char* pos;
    char token[80]; /* text of the last token: at most 79 characters and a terminator */
    /* The current character, moving past it unless it is the terminator. */
    int (*consume)(EXPR_READER* reader);
    /* The current character. */
    int (*peek)(EXPR_READER* reader);
};

typedef struct EXPR_CTX EXPR_CTX;

/* ---- Contexts ---- */

/* A new context bound to the symbols and reader (either may be null); null when memory runs
 * out. The caller frees it with expr_free; symbols and reader stay the caller's. */
EXPR_CTX* expr_new(EXPR_SYMBOLS* symbols, EXPR_READER* reader);
/* Frees the context with its code and its last result. */
void expr_free(EXPR_CTX* ctx);
/* Frees the compiled code and the run's temporaries and empties the stack; evaluating then
 * gives NOEXPR. The last result stays readable until the next evaluation. */
void expr_reset(EXPR_CTX* ctx);

/* ---- Compiling and running ---- */

/* Compiles the text, replacing earlier code; 0, or -1 with the compile error key set. */
int32_t expr_compile(EXPR_CTX* ctx, const char* text);
/* Runs the compiled code; 0 with the result set, or -1 with the run error key set. */
int32_t expr_evaluate(EXPR_CTX* ctx);

/* The compile error key of the last compilation, or null. Owned by the library. */
const char* expr_compile_error(const EXPR_CTX* ctx);
/* The run error key of the last evaluation, or null. Owned by the library. */
const char* expr_run_error(const EXPR_CTX* ctx);

/* ---- Results ---- */

/* The result's type: EXPR_LONG, EXPR_DOUBLE, EXPR_STRING, or EXPR_NONE when there is none. */
int32_t expr_value_type(const EXPR_CTX* ctx);
/* The result as a long (double truncated toward zero, string read as a C integer with base
 * prefixes); 0, or -1 and 0 stored when there is no result. */
int32_t expr_value_long(const EXPR_CTX* ctx, int32_t* value);
/* The result as a double (string read as a decimal real); 0, or -1 and 0 stored. */
int32_t expr_value_double(const EXPR_CTX* ctx, double* value);
/* The result as text into buf (at most len-1 characters and a terminator: long "%d",
 * double "%f"); 0, or -1 and an empty buffer when there is no result. */
int32_t expr_value_text(const EXPR_CTX* ctx, char* buf, int32_t len);

#ifdef __cplusplus
}
#endif
