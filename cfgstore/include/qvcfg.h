/* CfgStore7: the configuration table access library.
 *
 * Flat C functions over an application's configuration tables. Every function answers a
 * status (QVCFG_E_GOOD = 0, negative on failure) unless its comment says otherwise; texts that
 * the library hands out stay its own. The library keeps its state in process globals and is
 * called from one thread. */
#pragma once

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define QVCFG_API __attribute__((visibility("default")))

/* ---- Constants (also fetched by name through qvCfg_get_define_value) ---- */

/* Status codes: 0 or a negative failure. */
#define QVCFG_E_GOOD                 0
#define QVCFG_E_INTERNAL             (-1)
#define QVCFG_E_INVARG               (-2)
#define QVCFG_E_MEMORY               (-3)
#define QVCFG_E_MULTSESS             (-4)
#define QVCFG_E_NOFILE               (-5)
#define QVCFG_E_NOACLOAD             (-6)
#define QVCFG_E_CDBCLOSED            (-7)
#define QVCFG_E_ENDOFSEL             (-8)
#define QVCFG_E_NOTFOUND             (-9)
#define QVCFG_E_ISOPEN               (-10)
#define QVCFG_E_ACLOAD               (-11)
#define QVCFG_E_ACMAP                (-12)
#define QVCFG_E_APPOPEN              (-13)
#define QVCFG_E_BADRELATE            (-14)
#define QVCFG_E_DBERROR              (-15)
#define QVCFG_E_DBLOCK               (-16)
#define QVCFG_E_VALERR               (-17)
#define QVCFG_E_SELBEGUN             (-18)
#define QVCFG_E_NOSELBGN             (-19)
#define QVCFG_E_NOSEL1ST             (-20)
#define QVCFG_E_INVUPD               (-21)
#define QVCFG_E_RSVDTBL              (-22)
#define QVCFG_E_REFEXIST             (-23)
#define QVCFG_E_TAGEDIT              (-24)
#define QVCFG_E_TEXTONE              (-25)
#define QVCFG_E_BADEXPR              (-26)
#define QVCFG_E_NOEXPRMATCH          (-27)
#define QVCFG_E_NOTCOMP              (-28)
#define QVCFG_E_CDBOPEN              (-29)

/* Tag attributes. */
#define QVCFGTAG_ATTR_NAME           0x101
#define QVCFGTAG_ATTR_DOMAIN         0x102
#define QVCFGTAG_ATTR_DIMEN          0x103
#define QVCFGTAG_ATTR_TYPE           0x104
#define QVCFGTAG_ATTR_DESCR          0x105
#define QVCFGTAG_ATTR_DFLTVAL        0x106
#define QVCFGTAG_ATTR_MSGLEN         0x107
#define QVCFGTAG_ATTR_PERWHEN        0x108
#define QVCFGTAG_ATTR_CHGBITS        0x109
#define QVCFGTAG_ATTR_FLAGS          0x10A

/* Message-box styles and answers. */
#define QVCFG_MBOX_OK                0
#define QVCFG_MBOX_OKCANCEL          1
#define QVCFG_MBID_OK                0
#define QVCFG_MBID_CANCEL            1

/* Field flags. */
#define QVCFGFLD_FLAG_BLANK          0x201
#define QVCFGFLD_FLAG_READONLY       0x202
#define QVCFGFLD_FLAG_RANGE          0x203
#define QVCFGFLD_FLAG_OCTAL          0x204
#define QVCFGFLD_FLAG_HEX            0x205
#define QVCFGFLD_FLAG_UPPERCASE      0x206
#define QVCFGFLD_FLAG_TAGINFO        0x207

/* Field types. */
#define QVCFGFLD_TYPE_CHARACTER      0x301
#define QVCFGFLD_TYPE_NUMBER         0x302
#define QVCFGFLD_TYPE_KEY            0x303
#define QVCFGFLD_TYPE_TAG            0x304
#define QVCFGFLD_TYPE_TAGCHAR        0x305
#define QVCFGFLD_TYPE_TAGNUM         0x306
#define QVCFGFLD_TYPE_TAGKEY         0x307

/* Cross-reference attributes. */
#define QVCFGXREF_ATTR_NAME          0x401
#define QVCFGXREF_ATTR_DIMEN         0x402
#define QVCFGXREF_ATTR_DOMAIN        0x403
#define QVCFGXREF_ATTR_TASK          0x404
#define QVCFGXREF_ATTR_CTNAME        0x405
#define QVCFGXREF_ATTR_TBLNAM        0x406
#define QVCFGXREF_ATTR_RECID         0x407
#define QVCFGXREF_ATTR_COLUMN        0x408
#define QVCFGXREF_ATTR_SUBRID        0x409

/* ---- Handles: records of the session's model, valid until the session closes ---- */

typedef struct QVCFG_SESS QVCFG_SESS;
typedef struct QVCFG_AC QVCFG_AC;
typedef struct QVCFG_CDB QVCFG_CDB;
/* A tag's attributes and one cross reference: records that the caller owns (create and
 * destroy). The tag-edit files carry them byte for byte. */
typedef struct QVCFG_TAG QVCFG_TAG;
typedef struct QVCFG_XREF QVCFG_XREF;
typedef struct QVCFG_VALERR QVCFG_VALERR;
/* A compiled expression over the columns of an open table. */
typedef struct QVCFG_EXPR QVCFG_EXPR;

/* ---- Sessions: one per process ---- */

/* Opens the session on an installation and an application directory (at most 127 characters
 * each) into *sess: 0; -28 when the releases of qvbuild.id and qvapp.id differ (the session is
 * open all the same and must be closed); or a failure (-2, -3, -4, -11, -12, -13, -29), after
 * which nothing of the session stays open. Sets QORV to the installation directory. */
QVCFG_API int32_t qvCfgSess_open(const char* install_dir, const char* app_dir, QVCFG_SESS** sess);
/* Closes the session, frees every handle reached from it and sets *sess to null; 0 or -2. */
QVCFG_API int32_t qvCfgSess_close(QVCFG_SESS** sess);
/* The number of ACs of the session, the reserved ones included; -2 for a null session. */
QVCFG_API int32_t qvCfgSess_num_ac(QVCFG_SESS* sess);
/* The AC at index (0-based, map order) into *ac (null first), bound to the session; 0, -9
 * past the end, -2 for a null argument. */
QVCFG_API int32_t qvCfgSess_nth_ac(QVCFG_SESS* sess, int32_t index, QVCFG_AC** ac);
/* Switches the compatibility mode (no automatic row identifiers) on (non-zero) or off until
 * the session closes; answers the value given. */
QVCFG_API int32_t qvCfgSess_set_qv6_compat(int32_t on);

/* ---- ACs: the application configurations of a session ---- */

/* The task, title (translated) and .ac file name of an AC, without reading its .ac file: the
 * library's texts ("" when there is none), null for a null AC. */
QVCFG_API const char* qvCfgAC_get_task(QVCFG_AC* ac);
QVCFG_API const char* qvCfgAC_get_title(QVCFG_AC* ac);
QVCFG_API const char* qvCfgAC_get_filename(QVCFG_AC* ac);
/* Ends the selections of the AC's tables and closes them; 0, -2, -11 (no session), -7 (not
 * read), -22 (a reserved AC, whose tables close with the session). */
QVCFG_API int32_t qvCfgAC_close_cdbs(QVCFG_AC* ac);
/* For a caller that keeps an AC's tables open between its uses of them instead of closing and
 * opening them again: ends the selections of the AC's tables (their locks go, as closing them
 * would release them) and answers 0 when the AC's .ac file is as it was when the tables were
 * opened, -5 when it changed or the tables are closed (the caller closes and opens them afresh);
 * -2, -11 (no session). */
QVCFG_API int32_t qvCfgAC_reuse_cdbs(QVCFG_AC* ac);
/* After qvCfgAC_reuse_cdbs, for each header table the caller uses again: when the table and every
 * table related to it are open on the files now at their paths, puts each of them in the state
 * that closing and opening it would leave (no filter, the first row of the table loaded) and
 * answers 0; -5 when a file was removed, or removed and made again, by any process since it was
 * opened, or a table is closed (the caller closes and opens the AC's tables afresh); -2. */
QVCFG_API int32_t qvCfgCDB_reuse(QVCFG_CDB* cdb);

/* ---- Model accessors: the tables, columns, keys and key lists of an AC's definition ----
 *
 * Text getters answer null for a null handle, else the library's text ("" when the record has
 * none). Number getters answer -2 for a null handle. Value readers copy at most length - 1
 * characters and terminate (-2 for a null handle or buffer or a length below 1); value setters
 * copy at most the field's width and clear the rest of its buffer (-2 for a null argument).
 * Neither checks nor stores anything in a table. List walkers answer -9 for an index outside
 * the list and leave the out-address as it was. Column values exist only while their table is
 * open: on a closed table the column value functions answer -7. */

typedef struct QVCFG_CDB QVCFG_TEXT;
typedef struct QVCFG_FLD QVCFG_FLD;
typedef struct QVCFG_SELFLD QVCFG_SELFLD;
typedef struct QVCFG_DOMFLD QVCFG_DOMFLD;
typedef struct QVCFG_SEQFLD QVCFG_SEQFLD;
typedef struct QVCFG_CTRLFLD QVCFG_CTRLFLD;
typedef struct QVCFG_KEYLIST QVCFG_KEYLIST;

/* The AC functions below read the AC's .ac file first when it is not read yet: -11 for an AC
 * that no qvCfgSess_nth_ac handed out or whose file cannot be read. */

/* The GUID of an AC (its definition's, else the map's), without reading its .ac file. */
QVCFG_API const char* qvCfgAC_get_guid(QVCFG_AC* ac);
/* Opens every table of the AC in the application directory, creating missing files when
 * create is non-zero; 0, -2, -11, -10 (a table is open already; those opened before it stay
 * open), -5 (a file is missing and create is 0) or -15 (a table cannot be opened); after -5
 * and -15 the AC's tables are closed again. */
QVCFG_API int32_t qvCfgAC_open_cdbs(QVCFG_AC* ac, int32_t create);
/* The command line that starts the program of the AC's first entry, in one process-wide
 * buffer that the next call overwrites; null when the AC has none, or when the command line
 * would pass 255 characters or a quoted item would hold a double quote. */
QVCFG_API const char* qvCfgAC_get_execstr(QVCFG_AC* ac);
/* The header tables of the AC (tables whose first select field, if any, relates to no header
 * table), in table order: their number (or -2, -11), and the one at index into *cdb. */
QVCFG_API int32_t qvCfgAC_num_hdrcdb(QVCFG_AC* ac);
QVCFG_API int32_t qvCfgAC_nth_hdrcdb(QVCFG_AC* ac, int32_t index, QVCFG_CDB** cdb);
/* The text-file entries of the AC, in table order: their number, and the one at index. */
QVCFG_API int32_t qvCfgAC_num_text(QVCFG_AC* ac);
QVCFG_API int32_t qvCfgAC_nth_text(QVCFG_AC* ac, int32_t index, QVCFG_TEXT** text);

/* Columns. */
QVCFG_API const char* qvCfgFld_get_name(QVCFG_FLD* fld);
QVCFG_API const char* qvCfgFld_get_title(QVCFG_FLD* fld);
QVCFG_API const char* qvCfgFld_get_low(QVCFG_FLD* fld);
QVCFG_API const char* qvCfgFld_get_high(QVCFG_FLD* fld);
/* Tag columns have no default value and default to their default tag type; tag-value columns
 * have both; other columns have a default value and no tag type. */
QVCFG_API const char* qvCfgFld_get_default_value(QVCFG_FLD* fld);
QVCFG_API const char* qvCfgFld_get_default_tagtype(QVCFG_FLD* fld);
/* The texts of the column's structag and validlist clauses; null also without the clause. */
QVCFG_API const char* qvCfgFld_get_structag_parent(QVCFG_FLD* fld);
QVCFG_API const char* qvCfgFld_get_structag_ext(QVCFG_FLD* fld);
QVCFG_API const char* qvCfgFld_get_structag_persist(QVCFG_FLD* fld);
QVCFG_API const char* qvCfgFld_get_validlist_ctname(QVCFG_FLD* fld);
QVCFG_API const char* qvCfgFld_get_validlist_colname(QVCFG_FLD* fld);
QVCFG_API const char* qvCfgFld_get_validlist_comcolname(QVCFG_FLD* fld);
/* Width, title width, display type, resource id and precision of the column. */
QVCFG_API int32_t qvCfgFld_get_size(QVCFG_FLD* fld);
QVCFG_API int32_t qvCfgFld_get_title_width(QVCFG_FLD* fld);
QVCFG_API int32_t qvCfgFld_get_disptype(QVCFG_FLD* fld);
QVCFG_API int32_t qvCfgFld_get_resid(QVCFG_FLD* fld);
QVCFG_API int32_t qvCfgFld_get_precision(QVCFG_FLD* fld);
/* The QVCFGFLD_TYPE_ value of the column; -2 for null. */
QVCFG_API int32_t qvCfgFld_get_type(QVCFG_FLD* fld);
/* 1 for a persistent-tag column, else 0 (also for null). */
QVCFG_API int32_t qvCfgFld_is_ptag(QVCFG_FLD* fld);
/* 0 when the QVCFGFLD_FLAG_ flag holds for the column, -9 when not; -2 for a null column or
 * another constant. BLANK holds when blanks are allowed, TAGINFO for a tag-information
 * column (type, description or default of a tag column). */
QVCFG_API int32_t qvCfgFld_get_flag(QVCFG_FLD* fld, int32_t flag);
/* The key list of the column's values (tag-value columns: of their constants; tag columns:
 * none) or of its allowed tag types (tag and tag-value columns only) into *keys; 0, or -9 and
 * null when the column has none; -2 for a null argument. */
QVCFG_API int32_t qvCfgFld_get_key_values(QVCFG_FLD* fld, QVCFG_KEYLIST** keys);
QVCFG_API int32_t qvCfgFld_get_key_tagtypes(QVCFG_FLD* fld, QVCFG_KEYLIST** keys);
/* The column's current value (open tables only). */
QVCFG_API int32_t qvCfgFld_get_value(QVCFG_FLD* fld, char* buffer, int32_t length);
QVCFG_API int32_t qvCfgFld_set_value(QVCFG_FLD* fld, const char* text);

/* Control fields: the control id; -2 for null. */
QVCFG_API int32_t qvCfgCtrl_get_id(QVCFG_CTRLFLD* ctrl);

/* Key lists: the key file name, the number of entries (-2 for null), and the label, token or
 * id of the entry at index (0-based) into the out-address. */
QVCFG_API const char* qvCfgKey_get_filename(QVCFG_KEYLIST* keys);
QVCFG_API int32_t qvCfgKey_num(QVCFG_KEYLIST* keys);
QVCFG_API int32_t qvCfgKey_nth_label(QVCFG_KEYLIST* keys, int32_t index, const char** label);
QVCFG_API int32_t qvCfgKey_nth_token(QVCFG_KEYLIST* keys, int32_t index, const char** token);
QVCFG_API int32_t qvCfgKey_nth_id(QVCFG_KEYLIST* keys, int32_t index, int32_t* id);

/* Select fields: their values are kept apart from the table and may be set at any time. */
QVCFG_API const char* qvCfgSel_get_name(QVCFG_SELFLD* sel);
QVCFG_API const char* qvCfgSel_get_title(QVCFG_SELFLD* sel);
QVCFG_API int32_t qvCfgSel_get_size(QVCFG_SELFLD* sel);
QVCFG_API int32_t qvCfgSel_get_value(QVCFG_SELFLD* sel, char* buffer, int32_t length);
/* Upper-cases text itself first when the select field's column is upper case. */
QVCFG_API int32_t qvCfgSel_set_value(QVCFG_SELFLD* sel, char* text);
/* The header table and its column that the select field relates to. */
QVCFG_API const char* qvCfgSel_get_rel_hdrname(QVCFG_SELFLD* sel);
QVCFG_API const char* qvCfgSel_get_rel_fldname(QVCFG_SELFLD* sel);
QVCFG_API int32_t qvCfgSel_get_fldid(QVCFG_SELFLD* sel);

/* Domain fields. */
QVCFG_API const char* qvCfgDom_get_name(QVCFG_DOMFLD* dom);
QVCFG_API int32_t qvCfgDom_get_size(QVCFG_DOMFLD* dom);
QVCFG_API int32_t qvCfgDom_get_value(QVCFG_DOMFLD* dom, char* buffer, int32_t length);
QVCFG_API int32_t qvCfgDom_set_value(QVCFG_DOMFLD* dom, const char* text);

/* Row-identifier columns. The size is the width + 1; get_value copies at most length
 * characters and terminates only a shorter value; set_value works on a closed table too;
 * set_autogen switches the automatic identifier of an insert on (non-zero) or off. */
QVCFG_API const char* qvCfgRowID_get_name(QVCFG_FLD* rowid);
QVCFG_API int32_t qvCfgRowID_get_size(QVCFG_FLD* rowid);
QVCFG_API int32_t qvCfgRowID_get_value(QVCFG_FLD* rowid, char* buffer, int32_t length);
QVCFG_API int32_t qvCfgRowID_set_value(QVCFG_FLD* rowid, const char* text);
QVCFG_API int32_t qvCfgRowID_set_autogen(QVCFG_FLD* rowid, int32_t on);

/* Sequence fields: the value that the next insert uses (0: the highest of the key + 10000). */
QVCFG_API const char* qvCfgSeq_get_name(QVCFG_SEQFLD* seq);
QVCFG_API int32_t qvCfgSeq_get_size(QVCFG_SEQFLD* seq);
QVCFG_API int32_t qvCfgSeq_get_value(QVCFG_SEQFLD* seq, int32_t* value);
QVCFG_API int32_t qvCfgSeq_set_value(QVCFG_SEQFLD* seq, int32_t value);

/* ---- Text-file entries: the files that an AC's text entries name ----
 *
 * The file pattern of an entry may hold one "%s", which the entry's domain fills, and
 * a '*', which makes it a wildcard pattern whose files are listed one by one. Paths
 * lie in the application directory of the session. */

/* Name, title and file pattern of the entry: library texts, null for a null entry. */
QVCFG_API const char* qvCfgText_get_name(QVCFG_TEXT* entry);
QVCFG_API const char* qvCfgText_get_title(QVCFG_TEXT* entry);
QVCFG_API const char* qvCfgText_get_filespec(QVCFG_TEXT* entry);
/* The entry's domain (a library text) into *domain; 0, -9 for an entry without a domain
 * (its pattern holds neither "%s" nor '*'), -2 for a null argument. */
QVCFG_API int32_t qvCfgText_get_domain(QVCFG_TEXT* entry, const char** domain);
/* Sets the domain, at most 16 characters of it; 0, -9 for an entry without a domain, -2 for
 * a null argument or a domain that is not a bare name (letters, digits, '_', '-'), which
 * leaves the old domain. */
QVCFG_API int32_t qvCfgText_set_domain(QVCFG_TEXT* entry, const char* domain);
/* The native path of the entry's file (a wildcard entry: of its current match) into *path, a
 * library buffer that the next call overwrites; 0, -20 for a wildcard entry without a current
 * match, -11 (no session), -30 (an empty domain), -3, -2, -1 (the path does not fit). */
QVCFG_API int32_t qvCfgText_get_filepath(QVCFG_TEXT* entry, const char** path);
/* Lists the files of a wildcard entry: begin (0, -25 for a plain pattern, -18 when
 * begun, -11, -30, -3), first and next (0, -8 when no more files match, -19 without a begin,
 * next: -20 before first), end (0, -19). */
QVCFG_API int32_t qvCfgText_select_begin(QVCFG_TEXT* entry);
QVCFG_API int32_t qvCfgText_select_first(QVCFG_TEXT* entry);
QVCFG_API int32_t qvCfgText_select_next(QVCFG_TEXT* entry);
QVCFG_API int32_t qvCfgText_select_end(QVCFG_TEXT* entry);

/* ---- Tables: what a table's definition holds (no open files needed) ---- */

/* The table's name and title ("" when none); null for a null table. */
QVCFG_API const char* qvCfgCDB_get_name(QVCFG_CDB* cdb);
QVCFG_API const char* qvCfgCDB_get_title(QVCFG_CDB* cdb);
/* The domain, sequence and row-id fields into *out (null when the table has none): 0, -9
 * without one, -2 for a null argument. */
QVCFG_API int32_t qvCfgCDB_get_domfld(QVCFG_CDB* cdb, QVCFG_DOMFLD** out);
QVCFG_API int32_t qvCfgCDB_get_seqfld(QVCFG_CDB* cdb, QVCFG_SEQFLD** out);
QVCFG_API int32_t qvCfgCDB_get_RowIDfld(QVCFG_CDB* cdb, QVCFG_FLD** out);
/* The number of select fields (after the first opening the key-only ones of the first index
 * count too); -2 for a null table. */
QVCFG_API int32_t qvCfgCDB_num_selfld(QVCFG_CDB* cdb);
/* The index-th select field into *out (cleared first); 0, -9 past the end, -2. */
QVCFG_API int32_t qvCfgCDB_nth_selfld(QVCFG_CDB* cdb, int32_t index, QVCFG_SELFLD** out);
/* The select field of exactly that name into *out; 0, -9, -2. */
QVCFG_API int32_t qvCfgCDB_find_selfld(QVCFG_CDB* cdb, const char* name, QVCFG_SELFLD** out);
/* The number of columns, the row-id column not counted; -2. */
QVCFG_API int32_t qvCfgCDB_num_fld(QVCFG_CDB* cdb);
/* The index-th column, the row-id column skipped, into *out (cleared first); 0, -9, -2. */
QVCFG_API int32_t qvCfgCDB_nth_fld(QVCFG_CDB* cdb, int32_t index, QVCFG_FLD** out);
/* The column of exactly that name, the row-id column included, into *out; 0, -9, -2. */
QVCFG_API int32_t qvCfgCDB_find_fld(QVCFG_CDB* cdb, const char* name, QVCFG_FLD** out);
/* The child tables: the tables of the same AC whose first select field names this table as
 * its related header table, in table order. Count (-2), and the index-th into *out (0, -9). */
QVCFG_API int32_t qvCfgCDB_num_relatecdb(QVCFG_CDB* cdb);
QVCFG_API int32_t qvCfgCDB_nth_relatecdb(QVCFG_CDB* cdb, int32_t index, QVCFG_CDB** out);
/* The id text of the table's first dialog record ("" when it has none; null without a dialog
 * record or for a null table), and its id (-2 without one). */
QVCFG_API const char* qvCfgCDB_get_dialog_name(QVCFG_CDB* cdb);
QVCFG_API int32_t qvCfgCDB_get_dialog_id(QVCFG_CDB* cdb);
/* The control fields: count (-2), and the index-th into *out (cleared first; 0, -9, -2). */
QVCFG_API int32_t qvCfgCDB_num_ctrlfld(QVCFG_CDB* cdb);
QVCFG_API int32_t qvCfgCDB_nth_ctrlfld(QVCFG_CDB* cdb, int32_t index, QVCFG_CTRLFLD** out);
/* The second name of a control field ("" when none); null for a null field. */
QVCFG_API const char* qvCfgCtrl_get_name(QVCFG_CTRLFLD* ctrl);

/* ---- Tables: selections ----
 *
 * A selection walks, in index order, the rows whose key begins with the table's domain and
 * select values (narrowed by a filter when one is set). It holds the table's lock from
 * begin to end. A null table gives -2; a table whose files are not open -7. Calls refused by
 * state: -18 during a selection, -19 without one, -20 before a first row. */

/* Begins a selection: takes the criteria and the table lock; 0, -18, -14, -15. */
QVCFG_API int32_t qvCfgCDB_select_begin(QVCFG_CDB* cdb);
/* Copies into the select values (and the domain value) the current values of the related
 * header table's columns, so that the selection spans the header row's rows; 0, -14. */
QVCFG_API int32_t qvCfgCDB_select_criteria(QVCFG_CDB* cdb);
/* Ends the selection of the table and releases its lock; 0, -19 without a selection, -15 when
 * the lock cannot be released. */
QVCFG_API int32_t qvCfgCDB_select_end(QVCFG_CDB* cdb);
/* The first / last row of the selection into the buffers; 0, -8 when there is none, -15. */
QVCFG_API int32_t qvCfgCDB_select_first(QVCFG_CDB* cdb);
QVCFG_API int32_t qvCfgCDB_select_last(QVCFG_CDB* cdb);
/* Moves by step rows while it can, then one row back: a fast way to the end; only the key
 * values are read. 0, -8, -15. */
QVCFG_API int32_t qvCfgCDB_select_last_ex(QVCFG_CDB* cdb, int32_t step);
/* The next / previous row; 0, -8 at the end of the selection, -15. */
QVCFG_API int32_t qvCfgCDB_select_next(QVCFG_CDB* cdb);
QVCFG_API int32_t qvCfgCDB_select_previous(QVCFG_CDB* cdb);
/* Moves count rows (negative backwards); without a filter only the key values are read. 0;
 * -8 when the move leaves the selection (without a filter the position stays off the
 * selection, with one on the last row reached); -15. */
QVCFG_API int32_t qvCfgCDB_select_skip(QVCFG_CDB* cdb, int32_t count);
/* Goes to a record number, which need not belong to the selection; 0, -9 no such record,
 * -15 (also for a deleted record). */
QVCFG_API int32_t qvCfgCDB_select_rowno(QVCFG_CDB* cdb, int32_t rowno);
/* Goes to the live row with that row identifier; 0, -9, -15. */
QVCFG_API int32_t qvCfgCDB_select_rowid(QVCFG_CDB* cdb, const char* rowid);
/* Reads the current row into the buffers; 0, -8 when off any row, -15. */
QVCFG_API int32_t qvCfgCDB_select_current(QVCFG_CDB* cdb);
/* Clears every truncation mark; a non-empty name then marks the domain field of that name or
 * else the select field of that name, so that the selection spans all rows that share the
 * fields before it (the domain field's name: every row). 0, -9 unknown name. */
QVCFG_API int32_t qvCfgCDB_select_truncate(QVCFG_CDB* cdb, const char* name);
/* The current record number into *rowno; 0, or -8 and -1 without a current record. */
QVCFG_API int32_t qvCfgCDB_rowno(QVCFG_CDB* cdb, int32_t* rowno);
/* The number of rows of the selection into *count; 0, or the error of a move. The position
 * afterwards is where the last move ended. */
QVCFG_API int32_t qvCfgCDB_count(QVCFG_CDB* cdb, int32_t* count);

/* ---- Tables: filters and expressions (dBASE expressions over the table's columns) ---- */

/* Sets the filter that the moves of a selection honour; 0, -18, -26 for a text that does not
 * compile (the earlier filter stays). */
QVCFG_API int32_t qvCfgCDB_set_filter(QVCFG_CDB* cdb, const char* expression);
/* Removes the filter; 0, -18. */
QVCFG_API int32_t qvCfgCDB_reset_filter(QVCFG_CDB* cdb);
/* Compiles an expression of the caller's into *expr (freed with qvCfgCDB_destroy_expr before
 * the table closes); 0, -18, -26. */
QVCFG_API int32_t qvCfgCDB_create_expr(QVCFG_CDB* cdb, const char* text, QVCFG_EXPR** expr);
/* 0 when the expression is true on the current row, -27 when false; -2 for null. */
QVCFG_API int32_t qvCfgCDB_evaluate_expr(QVCFG_EXPR* expr);
/* Frees the expression and sets *expr to null; 0, -2. */
QVCFG_API int32_t qvCfgCDB_destroy_expr(QVCFG_EXPR** expr);

/* ---- Tables: locks (nested; the engine's file locks, seen by every process) ---- */

/* Locks the table, and with with_related (1) its child tables at every depth; 0, or -16 with
 * every level this call took released again. */
QVCFG_API int32_t qvCfgCDB_lock(QVCFG_CDB* cdb, int32_t with_related);
/* Releases one level of the table (after its children, with with_related), writing what is
 * pending; 0. */
QVCFG_API int32_t qvCfgCDB_unlock(QVCFG_CDB* cdb, int32_t with_related);

/* ---- Tables: row edits ----
 *
 * Each edit first announces a write in the lock registry (refused: the registry's text is
 * shown under "Error" and the answer is -16), then takes the table's lock. Validation failures
 * fill the caller's error record and answer -17; nothing is written then. */

/* Checks the buffers: the domain value names a domain, every select field has a value, and
 * every column passes its checks; 0, or -17 with the record filled. */
QVCFG_API int32_t qvCfgCDB_row_validate(QVCFG_CDB* cdb, QVCFG_VALERR* err);
/* Adds the buffers as a new row, with the cross references of its tag columns. A sequence
 * value 0 becomes the highest of the key plus 10000. 0; -22 reserved table, -18, -16, -17;
 * -15 when the engine failed, after which the table holds no new row. */
QVCFG_API int32_t qvCfgCDB_row_insert(QVCFG_CDB* cdb, QVCFG_VALERR* err);
/* Rewrites the current row from the buffers. A changed domain or select value is refused
 * (-21); a changed column that a child table selects on rewrites the child rows at every
 * depth as well (-18 while one of those tables is in a selection). 0; -22, -19, -20, -21,
 * -14, -3, -18, -16, -17, -15. */
QVCFG_API int32_t qvCfgCDB_select_update(QVCFG_CDB* cdb, QVCFG_VALERR* err);
/* Deletes the current row after its rows in the child tables at every depth, and stands on
 * the next row. 0; -22, -18 (a related table in a selection), -16; -15 when the engine failed
 * or a child row could not be deleted (the current row is then kept); -8 when no row passing
 * the filter follows. */
QVCFG_API int32_t qvCfgCDB_select_delete(QVCFG_CDB* cdb);

/* ---- Validation errors ---- */

/* The first value that a row validation refused: the table's name (at most 16 characters),
 * the column's, select field's or domain field's name (16), the value (256) and the text of
 * the validation code (128). Made and freed by the caller. */
typedef struct QVCFG_VALERR QVCFG_VALERR;

/* A new cleared record into *valerr; 0, -2 for a null address, -3 when memory runs out. */
QVCFG_API int32_t qvCfgValErr_create(QVCFG_VALERR** valerr);
/* Zeroes the whole record; 0, or -2 for null. */
QVCFG_API int32_t qvCfgValErr_clear(QVCFG_VALERR* valerr);
/* Frees the record and sets *valerr to null; 0, or -2 when the address or *valerr is null. */
QVCFG_API int32_t qvCfgValErr_destroy(QVCFG_VALERR** valerr);
/* The record's fields (texts of the record itself); null for a null record. */
QVCFG_API const char* qvCfgValErr_get_ctname(QVCFG_VALERR* valerr);
QVCFG_API const char* qvCfgValErr_get_fldname(QVCFG_VALERR* valerr);
QVCFG_API const char* qvCfgValErr_get_fldvalue(QVCFG_VALERR* valerr);
QVCFG_API const char* qvCfgValErr_get_valmsg(QVCFG_VALERR* valerr);
/* Each setter copies at most its field's length of text (null counts as "") and zero-fills
 * the rest of the field; answers the field, or null for a null record. */
QVCFG_API const char* qvCfgValErr_set_ctname(QVCFG_VALERR* valerr, const char* text);
QVCFG_API const char* qvCfgValErr_set_fldname(QVCFG_VALERR* valerr, const char* text);
QVCFG_API const char* qvCfgValErr_set_fldvalue(QVCFG_VALERR* valerr, const char* text);
QVCFG_API const char* qvCfgValErr_set_valmsg(QVCFG_VALERR* valerr, const char* text);
/* The four setters in this order; answers the valmsg field, or null for a null record. */
QVCFG_API const char* qvCfgValErr_set(QVCFG_VALERR* valerr, const char* ctname,
                                      const char* fldname, const char* fldvalue,
                                      const char* valmsg);

/* ---- Tag records ---- */

/* A new zeroed record into *tag (the caller destroys it); 0, -3 without memory, -2 for a null
 * address. */
QVCFG_API int32_t qvCfgTag_create(QVCFG_TAG** tag);
/* Frees the record and sets *tag to null; 0, -2 for a null address. */
QVCFG_API int32_t qvCfgTag_destroy(QVCFG_TAG** tag);
/* Empties every attribute (the whole record zeroed); 0, -2. */
QVCFG_API int32_t qvCfgTag_clear_attrvals(QVCFG_TAG* tag);
/* Copies at most length - 1 characters of the attribute and a terminator into buffer (nothing
 * for a length of 0 or less); 0, -2 for a null record or buffer or an unknown constant. */
QVCFG_API int32_t qvCfgTag_get_attrval(QVCFG_TAG* tag, int32_t attr, char* buffer, int32_t length);
/* The address of the attribute's text inside the record into *value; 0, -2 for null
 * arguments, -9 for an unknown constant. */
QVCFG_API int32_t qvCfgTag_get_attrvalp(QVCFG_TAG* tag, int32_t attr, const char** value);
/* Stores the text cut to the attribute's width (name 32, domain 8, type 8, description and
 * default 80, dimensions 16, message length 5, persistence 6, change bits 3, flags 4); 0, -2
 * for null arguments, -9 for an unknown constant. */
QVCFG_API int32_t qvCfgTag_set_attrval(QVCFG_TAG* tag, int32_t attr, const char* value);

/* ---- The object table: tags ---- */

/* The object table of the session (object.ac, table object) into *cdb (null first); 0, -9
 * when the session has no such AC or table, -2 for null arguments. */
QVCFG_API int32_t qvCfgObj_get_cdb(QVCFG_SESS* sess, QVCFG_CDB** cdb);
/* Begins a selection of every tag in name order; the result of qvCfgCDB_select_begin, -1
 * without a select field. Every qvCfgObj_ function but the expression pair answers -2 for a
 * table that is not the object table. */
QVCFG_API int32_t qvCfgObj_select_begin(QVCFG_CDB* cdb);
/* Ends the selection; the result of qvCfgCDB_select_end. */
QVCFG_API int32_t qvCfgObj_select_end(QVCFG_CDB* cdb);
/* The qvCfgCDB_select_ moves of the same names; on success the record (when not null) holds
 * the tag of the row reached. */
QVCFG_API int32_t qvCfgObj_select_first(QVCFG_CDB* cdb, QVCFG_TAG* tag);
QVCFG_API int32_t qvCfgObj_select_last(QVCFG_CDB* cdb, QVCFG_TAG* tag);
QVCFG_API int32_t qvCfgObj_select_next(QVCFG_CDB* cdb, QVCFG_TAG* tag);
QVCFG_API int32_t qvCfgObj_select_previous(QVCFG_CDB* cdb, QVCFG_TAG* tag);
QVCFG_API int32_t qvCfgObj_select_current(QVCFG_CDB* cdb, QVCFG_TAG* tag);
/* Positions on the tag of that name: 0 with the record filled; -9 with the record holding the
 * tag that follows the name; -8 when none follows; -19 without a selection; -2. Later next
 * and previous walk every tag from there. */
QVCFG_API int32_t qvCfgObj_select_name(QVCFG_CDB* cdb, const char* name, QVCFG_TAG* tag);
/* qvCfgCDB_select_skip; -1 without a select field. */
QVCFG_API int32_t qvCfgObj_select_skip(QVCFG_CDB* cdb, int32_t count);
/* The filter, expression and count functions of qvCfgCDB_ on the object table. */
QVCFG_API int32_t qvCfgObj_set_filter(QVCFG_CDB* cdb, const char* expression);
QVCFG_API int32_t qvCfgObj_reset_filter(QVCFG_CDB* cdb);
QVCFG_API int32_t qvCfgObj_create_expr(QVCFG_CDB* cdb, const char* text, QVCFG_EXPR** expr);
QVCFG_API int32_t qvCfgObj_count(QVCFG_CDB* cdb, int32_t* count);
/* qvCfgCDB_evaluate_expr and qvCfgCDB_destroy_expr, for any table: the same entry points as
 * qvCfgXREF_evaluate_expr and qvCfgXREF_destroy_expr. */
QVCFG_API int32_t qvCfgObj_evaluate_expr(QVCFG_EXPR* expr);
QVCFG_API int32_t qvCfgObj_destroy_expr(QVCFG_EXPR** expr);
/* Checks a tag record: the row validation of the object table with the record's attributes,
 * then a name that is a tag reference, a dimension list that parses into a valid element
 * count, a type of the type table and, for a member (a name with an extension), a structure
 * of the same domain and dimensions. 0; -17 with the error record filled; -16 when the tables
 * cannot be locked; -2. */
QVCFG_API int32_t qvCfgObj_validate(QVCFG_CDB* cdb, QVCFG_TAG* tag, QVCFG_VALERR* err);
/* Adds the tag after qvCfgObj_validate; a member's structure gets the flag S, the member M.
 * 0; -2; -18 during a selection; -16 (the lock registry's text shown) ; -17; -23 when the tag
 * exists; -15 when the table refuses the row (the error record holds the engine's text). */
QVCFG_API int32_t qvCfgObj_add(QVCFG_CDB* cdb, QVCFG_TAG* tag, QVCFG_VALERR* err);
/* Deletes the tag of the current row, with the members of a structure, when no cross
 * reference names it (or one of its members); 0; -2, -19, -16, -23 while it is referenced
 * (nothing deleted), -15, or the error of reading the current row. */
QVCFG_API int32_t qvCfgObj_select_delete(QVCFG_CDB* cdb);
/* Changes the tag of the current row into the record, with every configuration row and cross
 * reference that names it (a tag edit, which runs the tasks' tag-edit programs and shows its
 * messages). The selection is ended and begun again, on the same record number. 0; -2; -16
 * while another process writes (the registry's text shown); -17; -3; -24 when the tag edit
 * failed or was canceled; or the error of reading the current row. */
QVCFG_API int32_t qvCfgObj_select_update(QVCFG_CDB* cdb, QVCFG_TAG* tag, QVCFG_VALERR* err);

/* ---- The cross-reference table ---- */

/* The cross-reference table of the session (xref.ac, table xref) into *cdb; as qvCfgObj_get_cdb. */
QVCFG_API int32_t qvCfgXREF_get_cdb(QVCFG_SESS* sess, QVCFG_CDB** cdb);
/* The selection of every cross reference in key order (name, table, subscripts, select value,
 * record number), as the qvCfgObj_ functions of the same names; -2 for a table that is not
 * the cross-reference table. */
QVCFG_API int32_t qvCfgXREF_select_begin(QVCFG_CDB* cdb);
QVCFG_API int32_t qvCfgXREF_select_end(QVCFG_CDB* cdb);
QVCFG_API int32_t qvCfgXREF_select_first(QVCFG_CDB* cdb, QVCFG_XREF* xref);
QVCFG_API int32_t qvCfgXREF_select_last(QVCFG_CDB* cdb, QVCFG_XREF* xref);
QVCFG_API int32_t qvCfgXREF_select_next(QVCFG_CDB* cdb, QVCFG_XREF* xref);
QVCFG_API int32_t qvCfgXREF_select_previous(QVCFG_CDB* cdb, QVCFG_XREF* xref);
QVCFG_API int32_t qvCfgXREF_select_current(QVCFG_CDB* cdb, QVCFG_XREF* xref);
/* Positions on the first cross reference of the tag name: 0 on it, -9 with the record holding
 * the row that follows the name, -8 when none follows, -19 without a selection, -2. */
QVCFG_API int32_t qvCfgXREF_select_name(QVCFG_CDB* cdb, const char* name, QVCFG_XREF* xref);
QVCFG_API int32_t qvCfgXREF_select_skip(QVCFG_CDB* cdb, int32_t count);
QVCFG_API int32_t qvCfgXREF_set_filter(QVCFG_CDB* cdb, const char* expression);
QVCFG_API int32_t qvCfgXREF_reset_filter(QVCFG_CDB* cdb);
QVCFG_API int32_t qvCfgXREF_create_expr(QVCFG_CDB* cdb, const char* text, QVCFG_EXPR** expr);
QVCFG_API int32_t qvCfgXREF_count(QVCFG_CDB* cdb, int32_t* count);
/* The same entry points as qvCfgObj_evaluate_expr and qvCfgObj_destroy_expr. */
QVCFG_API int32_t qvCfgXREF_evaluate_expr(QVCFG_EXPR* expr);
QVCFG_API int32_t qvCfgXREF_destroy_expr(QVCFG_EXPR** expr);

/* ---- Cross-reference records (read only: the library writes cross references) ---- */

/* A new zeroed record into *xref; 0, -3, -2. */
QVCFG_API int32_t qvCfgXREF_create(QVCFG_XREF** xref);
/* Frees the record and sets *xref to null; 0, -2. */
QVCFG_API int32_t qvCfgXREF_destroy(QVCFG_XREF** xref);
/* Empties every attribute; 0, -2. */
QVCFG_API int32_t qvCfgXREF_clear_attrvals(QVCFG_XREF* xref);
/* As qvCfgTag_get_attrval for the QVCFGXREF_ATTR_ constants. */
QVCFG_API int32_t qvCfgXREF_get_attrval(QVCFG_XREF* xref, int32_t attr, char* buffer, int32_t length);
/* As qvCfgTag_get_attrvalp for the QVCFGXREF_ATTR_ constants. */
QVCFG_API int32_t qvCfgXREF_get_attrvalp(QVCFG_XREF* xref, int32_t attr, const char** value);

/* ---- Field and table help ---- */

/* The help of a column from the installation's help index: its title, "\n" and its text in
 * buffer (length characters with the terminator): 0; when the buffer is shorter, as much as
 * fits (terminated) and the length needed (title + text + 2); -9 when there is no help; -2 for
 * a null argument or a table whose AC is not bound to a session. */
QVCFG_API int32_t qvCfgCDB_help_fld(QVCFG_CDB* cdb, QVCFG_FLD* fld, char* buffer, int32_t length);
/* The same for the table's own help, with the title followed directly by the text (needed
 * length title + text + 1). */
QVCFG_API int32_t qvCfgCDB_help_table(QVCFG_CDB* cdb, char* buffer, int32_t length);

/* ---- Messages ---- */

/* A message-box handler: shows message under caption with style QVCFG_MBOX_OK or
 * QVCFG_MBOX_OKCANCEL; answers QVCFG_MBID_OK (0) or non-zero for Cancel. */
typedef int32_t (*QVCFG_MSGBOX_HANDLER)(const char* caption, const char* message, int32_t style);

/* Installs the handler for every message of the library (null removes it, and messages are
 * printed as "<caption>: <message>" on the standard output); answers the handler's address. */
QVCFG_API intptr_t qvCfg_set_msgbox_handler(QVCFG_MSGBOX_HANDLER handler);

/* ---- Constants by name and value ---- */

/* The name of the first constant with that value into *name (a library text); 0, or -9 and ""
 * when no constant has it. A null name address only skips the store. */
QVCFG_API int32_t qvCfg_get_define_name(int32_t value, const char** name);
/* The value of the constant of exactly that name into *value; 0, -9 and 0 when there is none,
 * -2 for a null name. A null value address only skips the store. */
QVCFG_API int32_t qvCfg_get_define_value(const char* name, int32_t* value);

#ifdef __cplusplus
}
#endif
