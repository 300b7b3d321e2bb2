// The methods of the control: one line per library function, named as the function without
// "qvCfg" and its underscores, each word capitalised, with how each of its arguments passes.
// Dispatch ids follow the order of the table.
#include "QvCfg.h"
#include "method_adapters.h"
#include "qvcfg.h"
#include "wrappers.h"

namespace tablecontrol {
namespace {

using Session = Handle<Kind::session>;
using Ac = Handle<Kind::ac>;
using Table = Handle<Kind::table>;
using Field = Handle<Kind::field>;
using Selection = Handle<Kind::selection>;
using Domain = Handle<Kind::domain>;
using Sequence = Handle<Kind::sequence>;
using KeyList = Handle<Kind::key_list>;
using TextEntry = Handle<Kind::text>;
using ValErr = Handle<Kind::validation_error>;
using Tag = Handle<Kind::tag>;
using Xref = Handle<Kind::xref>;

// The adapters leave the dispatch id unset, and this gives each member its id from its place in
// the list. The vector is taken by value, so the ids are written into the function's own copy,
// which is then moved out to the caller. Names and parameters are left as method() made them.
std::vector<com::Member> numbered(std::vector<com::Member> members) {
  // Ids start at 1 because COM reserves 0 for an object's default member and negative ids for
  // other special uses. SessOpen is 1, SessClose 2, SessNumAc 3 and so on. A line inserted or
  // removed in the middle therefore shifts the id of every method after it, and a caller that kept
  // an id would reach a different method. A new method put after the last line leaves the existing
  // ids as they are.
  for (size_t i = 0; i < members.size(); ++i) members[i].dispid = static_cast<com::DispId>(i + 1);
  return members;
}

// Each line pairs a function with one descriptor per parameter, in the function's order; a wrong
// count fails to compile. In CdbNthSelfld the first argument is looked up as a table, the second
// passes as a number, and the third receives a new selection handle. If the table's handle is
// unknown, the function is not called, no argument is written, and the answer is -2, or "" for a
// method that returns text. Once the function has been called, out-arguments are written back
// whatever its status, so after a failure they hold what the function left there, or 0 or "" if it
// left nothing.
std::vector<com::Member> methods() {
  // A wrapper replaces the library function where the shapes differ, such as texts read into a
  // buffer of unknown length. Records the caller makes pair NewHandle in their create line with
  // FreedHandle in their destroy line. SessClose drops handles in two steps: close_session forgets
  // everything reached from the session, then FreedHandle forgets the session's own value, by then
  // already gone, which does no harm, and writes 0 back. The object and cross-reference tables are
  // handed out as Kind::table, so the map cannot tell them from other tables and Cdb methods
  // accept their handles too.
  return numbered({
      // Sessions and constants.
      method<&qvCfgSess_open, Text, Text, NewHandle<Kind::session>>("SessOpen"),
      method<&close_session, FreedHandle<Kind::session>>("SessClose"),
      method<&qvCfgSess_num_ac, Session>("SessNumAc"),
      method<&qvCfgSess_nth_ac, Session, Long, NewHandle<Kind::ac>>("SessNthAc"),
      method<&define_value, Text, Out>("GetDefineValue"),
      // ACs.
      method<&qvCfgAC_open_cdbs, Ac, Long>("AcOpenCdbs"),
      method<&qvCfgAC_close_cdbs, Ac>("AcCloseCdbs"),
      method<&qvCfgAC_get_task, Ac>("AcGetTask"),
      method<&qvCfgAC_get_title, Ac>("AcGetTitle"),
      method<&qvCfgAC_get_filename, Ac>("AcGetFilename"),
      method<&qvCfgAC_get_execstr, Ac>("AcGetExecstr"),
      method<&qvCfgAC_num_hdrcdb, Ac>("AcNumHdrcdb"),
      method<&qvCfgAC_nth_hdrcdb, Ac, Long, NewHandle<Kind::table>>("AcNthHdrcdb"),
      method<&qvCfgAC_num_text, Ac>("AcNumText"),
      method<&qvCfgAC_nth_text, Ac, Long, NewHandle<Kind::text>>("AcNthText"),
      // Tables: their definition.
      method<&qvCfgCDB_get_name, Table>("CdbGetName"),
      method<&qvCfgCDB_get_title, Table>("CdbGetTitle"),
      method<&qvCfgCDB_get_domfld, Table, NewHandle<Kind::domain>>("CdbGetDomfld"),
      method<&qvCfgCDB_get_seqfld, Table, NewHandle<Kind::sequence>>("CdbGetSeqfld"),
      method<&qvCfgCDB_get_RowIDfld, Table, NewHandle<Kind::field>>("CdbGetRowIDfld"),
      method<&qvCfgCDB_num_selfld, Table>("CdbNumSelfld"),
      method<&qvCfgCDB_nth_selfld, Table, Long, NewHandle<Kind::selection>>("CdbNthSelfld"),
      method<&qvCfgCDB_find_selfld, Table, Text, NewHandle<Kind::selection>>("CdbFindSelfld"),
      method<&qvCfgCDB_num_fld, Table>("CdbNumFld"),
      method<&qvCfgCDB_nth_fld, Table, Long, NewHandle<Kind::field>>("CdbNthFld"),
      method<&qvCfgCDB_find_fld, Table, Text, NewHandle<Kind::field>>("CdbFindFld"),
      method<&qvCfgCDB_num_relatecdb, Table>("CdbNumRelatecdb"),
      method<&qvCfgCDB_nth_relatecdb, Table, Long, NewHandle<Kind::table>>("CdbNthRelatecdb"),
      // Tables: selections and rows.
      method<&qvCfgCDB_select_begin, Table>("CdbSelectBegin"),
      method<&qvCfgCDB_select_first, Table>("CdbSelectFirst"),
      method<&qvCfgCDB_select_last, Table>("CdbSelectLast"),
      method<&qvCfgCDB_select_next, Table>("CdbSelectNext"),
      method<&qvCfgCDB_select_previous, Table>("CdbSelectPrevious"),
      method<&qvCfgCDB_select_rowno, Table, Long>("CdbSelectRowno"),
      method<&qvCfgCDB_select_rowid, Table, Text>("CdbSelectRowid"),
      method<&qvCfgCDB_select_skip, Table, Long>("CdbSelectSkip"),
      method<&qvCfgCDB_select_current, Table>("CdbSelectCurrent"),
      method<&qvCfgCDB_select_end, Table>("CdbSelectEnd"),
      method<&qvCfgCDB_select_delete, Table>("CdbSelectDelete"),
      method<&qvCfgCDB_select_update, Table, ValErr>("CdbSelectUpdate"),
      method<&qvCfgCDB_rowno, Table, Out>("CdbRowno"),
      method<&qvCfgCDB_row_insert, Table, ValErr>("CdbRowInsert"),
      method<&qvCfgCDB_set_filter, Table, Text>("CdbSetFilter"),
      method<&qvCfgCDB_reset_filter, Table>("CdbResetFilter"),
      method<&qvCfgCDB_count, Table, Out>("CdbCount"),
      method<&field_help, Table, Field>("CdbHelpFld"),
      method<&table_help, Table>("CdbHelpTable"),
      // Columns and key lists.
      method<&qvCfgFld_get_name, Field>("FldGetName"),
      method<&field_value, Field, Out>("FldGetValue"),
      method<&qvCfgFld_set_value, Field, Text>("FldSetValue"),
      method<&qvCfgFld_get_type, Field>("FldGetType"),
      method<&qvCfgFld_get_size, Field>("FldGetSize"),
      method<&qvCfgFld_get_title, Field>("FldGetTitle"),
      method<&qvCfgFld_get_default_value, Field>("FldGetDefaultValue"),
      method<&qvCfgFld_get_low, Field>("FldGetLow"),
      method<&qvCfgFld_get_high, Field>("FldGetHigh"),
      method<&qvCfgFld_get_default_tagtype, Field>("FldGetDefaultTagtype"),
      method<&qvCfgFld_get_flag, Field, Long>("FldGetFlag"),
      method<&qvCfgFld_get_key_values, Field, NewHandle<Kind::key_list>>("FldGetKeyValues"),
      method<&qvCfgFld_get_key_tagtypes, Field, NewHandle<Kind::key_list>>("FldGetKeyTagtypes"),
      method<&qvCfgKey_num, KeyList>("KeyNum"),
      method<&qvCfgKey_nth_token, KeyList, Long, Out>("KeyNthToken"),
      method<&qvCfgKey_nth_label, KeyList, Long, Out>("KeyNthLabel"),
      method<&qvCfgKey_get_filename, KeyList>("KeyGetFilename"),
      // Domain, select, sequence and row-identifier fields.
      method<&qvCfgDom_set_value, Domain, Text>("DomSetValue"),
      method<&qvCfgSel_get_name, Selection>("SelGetName"),
      method<&selection_value, Selection, Out>("SelGetValue"),
      method<&qvCfgSel_set_value, Selection, Text>("SelSetValue"),
      method<&qvCfgSel_get_rel_fldname, Selection>("SelGetRelFldname"),
      method<&qvCfgSeq_get_value, Sequence, Out>("SeqGetValue"),
      method<&qvCfgSeq_set_value, Sequence, Long>("SeqSetValue"),
      method<&row_id_value, Field, Out>("RowIDGetValue"),
      method<&qvCfgRowID_set_value, Field, Text>("RowIDSetValue"),
      method<&qvCfgRowID_set_autogen, Field, Long>("RowIDSetAutogen"),
      // Validation errors.
      method<&qvCfgValErr_create, NewHandle<Kind::validation_error>>("ValErrCreate"),
      method<&qvCfgValErr_destroy, FreedHandle<Kind::validation_error>>("ValErrDestroy"),
      method<&qvCfgValErr_get_fldname, ValErr>("ValErrGetFldname"),
      method<&qvCfgValErr_get_fldvalue, ValErr>("ValErrGetFldvalue"),
      method<&qvCfgValErr_get_valmsg, ValErr>("ValErrGetValmsg"),
      // Tag records and the object table.
      method<&qvCfgTag_create, NewHandle<Kind::tag>>("TagCreate"),
      method<&qvCfgTag_destroy, FreedHandle<Kind::tag>>("TagDestroy"),
      method<&tag_attribute, Tag, Long>("TagGetAttrval"),
      method<&qvCfgTag_set_attrval, Tag, Long, Text>("TagSetAttrval"),
      method<&qvCfgObj_get_cdb, Session, NewHandle<Kind::table>>("ObjGetCdb"),
      method<&qvCfgObj_select_begin, Table>("ObjSelectBegin"),
      method<&qvCfgObj_select_end, Table>("ObjSelectEnd"),
      method<&qvCfgObj_select_name, Table, Text, Tag>("ObjSelectName"),
      method<&qvCfgObj_select_next, Table, Tag>("ObjSelectNext"),
      method<&qvCfgObj_select_update, Table, Tag, ValErr>("ObjSelectUpdate"),
      method<&qvCfgObj_add, Table, Tag, ValErr>("ObjAdd"),
      method<&qvCfgObj_select_delete, Table>("ObjSelectDelete"),
      method<&qvCfgObj_count, Table, Out>("ObjCount"),
      // Cross references.
      method<&qvCfgXREF_get_cdb, Session, NewHandle<Kind::table>>("XrefGetCdb"),
      method<&qvCfgXREF_select_begin, Table>("XrefSelectBegin"),
      method<&qvCfgXREF_select_end, Table>("XrefSelectEnd"),
      method<&qvCfgXREF_create, NewHandle<Kind::xref>>("XrefCreate"),
      method<&qvCfgXREF_destroy, FreedHandle<Kind::xref>>("XrefDestroy"),
      method<&qvCfgXREF_select_first, Table, Xref>("XrefSelectFirst"),
      method<&qvCfgXREF_select_name, Table, Text, Xref>("XrefSelectName"),
      method<&qvCfgXREF_select_next, Table, Xref>("XrefSelectNext"),
      method<&xref_attribute, Xref, Long>("XrefGetAttrval"),
      method<&qvCfgXREF_count, Table, Out>("XrefCount"),
      // Text-file entries.
      method<&qvCfgText_set_domain, TextEntry, Text>("TextSetDomain"),
      method<&qvCfgText_get_name, TextEntry>("TextGetName"),
      method<&qvCfgText_get_title, TextEntry>("TextGetTitle"),
      method<&qvCfgText_get_filespec, TextEntry>("TextGetFilespec"),
      method<&text_path, TextEntry>("TextGetFilepath"),
      method<&qvCfgText_select_begin, TextEntry>("TextSelectBegin"),
      method<&qvCfgText_select_first, TextEntry>("TextSelectFirst"),
      method<&qvCfgText_select_next, TextEntry>("TextSelectNext"),
      method<&qvCfgText_select_end, TextEntry>("TextSelectEnd"),
      // For leak tests: the live handles of a kind.
      method<&handle_count, Text>("HandleCount"),
      // ACs whose tables stay open between uses.
      method<&qvCfgAC_reuse_cdbs, Ac>("AcReuseCdbs"),
      method<&qvCfgCDB_reuse, Table>("CdbReuse"),
  });
}

}  // namespace

// Gives callers a reference to one shared table, so every control answers to the same names and
// ids. Nothing in it belongs to a single control: the adapters ignore their object argument and
// work only from the handles passed in.
const com::InterfaceTable &IQvCfg::table() {
  // Built on the first call and kept afterwards; the language makes this initialisation happen
  // once even when several threads arrive together. Building it on demand also avoids depending on
  // the order in which static objects of different source files are set up.
  static const com::InterfaceTable instance("IQvCfg", IQvCfg::iid, methods());
  return instance;
}

}  // namespace tablecontrol
