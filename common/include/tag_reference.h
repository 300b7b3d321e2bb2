/* Tag references: NODE:NAME[sub][sub].EXT, their checks and formatting, dimension lists,
 * element counts, element offsets and element addresses (also of tags in a run-time table). */
#ifndef QV_TAG_REFERENCE_H
#define QV_TAG_REFERENCE_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define TAGREF_MAGIC 0x9999u

#define TAGREF_NODE_MAX 8
#define TAGREF_NAME_MAX 32
#define TAGREF_SUBSCRIPTS_MAX 16
#define TAGREF_EXT_MAX 16
#define TAGREF_TEXT_MAX 48

/* Result codes of every operation of this header. */
#define TAGREF_OK 0
#define TAGREF_E_INVALID (-2)     /* the record is not a valid tag reference */
#define TAGREF_E_NULL (-3)        /* a required argument is null */
#define TAGREF_E_SYNTAX (-5)      /* misplaced colon, bracket or dot; empty node or name */
#define TAGREF_E_CHAR (-6)        /* a part has a character the identifier rules refuse */
#define TAGREF_E_LENGTH (-7)      /* text, node, name, extension or reference too long */
#define TAGREF_E_LIST (-8)        /* subscripts or dimension list malformed */
#define TAGREF_E_COUNT (-9)       /* subscript text too long; bad element count */
#define TAGREF_E_DIMENSIONS (-10) /* number of subscripts differs from number of dimensions */
#define TAGREF_E_RANGE (-11)      /* subscript not below its size; size, product or offset too big */
#define TAGREF_E_EXTENSION (-12)  /* an extension where none is allowed */

/* Part mask bits of tagref_format. */
#define TAGREF_PART_NODE 1u
#define TAGREF_PART_NAME 2u
#define TAGREF_PART_SUBSCRIPTS 4u
#define TAGREF_PART_EXT 8u
/* Node, name and extension: the form a run-time object table keys its tags by. */
#define TAGREF_PARTS_NO_SUBSCRIPTS 0xFFFBu

typedef struct TAGREF {
  uint16_t magic; /* TAGREF_MAGIC while the record is valid */
  char node[TAGREF_NODE_MAX + 1];
  char name[TAGREF_NAME_MAX + 1];
  char subscripts[TAGREF_SUBSCRIPTS_MAX + 1]; /* with brackets, e.g. "[2][10]" */
  char extension[TAGREF_EXT_MAX + 1];         /* without the dot */
} TAGREF;

/* A tag address: the first half is carried unchanged, the second is an element index. */
typedef struct TAG_ADDRESS {
  uint16_t first;
  uint16_t element;
} TAG_ADDRESS;

/* Written by the address operations when they fail. */
#define TAG_ADDRESS_FAILED_FIRST 0xFFFFu
#define TAG_ADDRESS_FAILED_ELEMENT 0xFFFEu

struct CT_FILE;

/* ---- Records ---- */
/* A new cleared record with its magic, owned by the caller (tagref_free), or null. */
TAGREF* tagref_new(void);
/* Clears the magic and frees a valid record; anything else is left alone. */
void tagref_free(TAGREF* ref);
/* Clears every part and sets the magic; 0, or -3 for null. */
int32_t tagref_clear(TAGREF* ref);

/* ---- Parsing and parts ---- */
/* Parses a whole reference into the record; result code. */
int32_t tagref_parse(TAGREF* ref, const char* text);
/* As tagref_parse, but a reference with an extension loses it and answers -12. */
int32_t tagref_parse_noext(TAGREF* ref, const char* text);
/* Checked setters of one part each; result code. */
int32_t tagref_set_node(TAGREF* ref, const char* text);
int32_t tagref_set_name(TAGREF* ref, const char* text);
int32_t tagref_set_subscripts(TAGREF* ref, const char* text);
int32_t tagref_set_ext(TAGREF* ref, const char* text);
/* Writes the parts of the mask into buffer (at most length characters and a terminator;
 * null or 0 only counts); answers the length the parts need, or -2. */
int32_t tagref_format(const TAGREF* ref, uint32_t mask, char* buffer, int32_t length);

/* ---- Identifier rules ---- */
/* Which part an identifier check applies to (the parts differ in their extra characters). */
typedef enum TAGREF_PART_KIND { TAGREF_KIND_NODE, TAGREF_KIND_NAME, TAGREF_KIND_EXT } TAGREF_PART_KIND;
/* 1 when the character may stand in the part (first says whether it is the first one), else 0. */
int32_t tagref_ident_char(TAGREF_PART_KIND kind, char c, int32_t first);
/* 1 when the text is empty or a valid identifier of the part, else 0 (also for null). */
int32_t tagref_ident_valid(TAGREF_PART_KIND kind, const char* text);

/* ---- Subscript and dimension lists ---- */
/* Parses "[3][4]" into values (stored while size allows, rest zeroed); count, -3, -8 or -11. */
int16_t tagref_parse_subscripts(const char* text, uint16_t* values, int32_t size);
/* Parses "10,20" into values (stored while size allows, rest zeroed); count, -3, -8 or -11. */
int16_t dims_parse(const char* text, uint16_t* values, int32_t size);
/* Product of count sizes; 1 for none; -9 for a size 0xFFFF, a product over 65534 or 0. */
int32_t dims_element_count(int32_t count, const uint16_t* sizes);
/* Element count of a dimension text: its parse code or the product of all its sizes. */
int32_t dims_text_element_count(const char* text);

/* ---- Offsets and addresses ---- */
/* Base plus the offset of subscripts in sizes (first subscript fastest); 0, -3 or -11. */
int32_t dims_element_address(TAG_ADDRESS base, int32_t count, const uint16_t* sizes,
                             const uint16_t* subscripts, TAG_ADDRESS* out);
/* Offset of the subscripted element (last subscript fastest); 0, -3, -10 or -11. */
int32_t tagref_element_offset(const char* subscripts, const char* dims, uint16_t* offset);
/* Base with the offset of the record's subscripts added to its element half. */
int32_t tagref_element_address(const TAGREF* ref, TAG_ADDRESS base, const char* dims, TAG_ADDRESS* out);
/* The element address with the offset of the record's subscripts taken off: the first element. */
int32_t tagref_array_address(const TAGREF* ref, TAG_ADDRESS element, const char* dims, TAG_ADDRESS* out);

/* ---- Run-time object table ---- */
/* Finds the tag's 170-byte object record (node, name, extension) in an open table file;
 * 0 found, -1 not found or failure, -2/-3. */
int32_t tagref_ct_lookup(const TAGREF* ref, struct CT_FILE* ct, unsigned char* record);
/* The address of the subscripted element of the tag found in the table file. */
int32_t tagref_ct_address(const TAGREF* ref, struct CT_FILE* ct, TAG_ADDRESS* out);

/* ---- Literals ---- */
/* 0 when the text's first character alone is a tag reference (letter, @, $, _), else -1. */
int32_t tagref_can_start(const char* text);
/* Kind of a literal: 1 tag, 2 number (digit, dot, minus), 3 quoted text, -1 other or null. */
int32_t value_kind(const char* text);

#ifdef __cplusplus
}
#endif

#endif
