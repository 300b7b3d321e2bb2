/*
 * Holds the fixed words of the logic language in one array, group after group. The groups carry no
 * marks of their own: the index constants of the header cut the array into ranges, and cRXIHelper
 * copies those ranges out as lists.
 */
#include "fixed_language_table.h"

namespace exprit {

// A word added or removed shifts every group behind it, so the size and the later begin and end
// constants have to move with it. The first operator "(" is entry 126, "#" is 151, the terminator
// 153 and "BEGIN" 154. The semicolon stands here twice, once among the operators and once as the
// terminator. Too few entries would still compile and leave empty words at the end.
const std::array<std::string_view, kLanguageTableSize> kLanguageTable = {
    // Reserved words; case matters as written.
    "add_tag", "Argcount", "Argvect", "asm", "auto", "break", "case", "cend", "char", "check_security",
    "chkargs", "chkz", "ckalloc", "clrstack", "rxl_force_math", "rxlpp_listconst", "rxlpp_options", "connect",
    "continue", "ct_load", "debuge", "default", "doabs", "doadd", "doand", "doasc", "doband", "dobneg", "dobor",
    "dochr", "dodiv", "doeq", "dogetarg", "dogetdrive", "dogt", "dogte", "doinstr", "dolenstr", "dolock",
    "dolower", "dolt", "doltrim", "domod", "domul", "doneg", "doneq", "donot", "door", "dopow", "doprint",
    "dosetdir", "dosetdrive", "dosub", "dosubstr", "dosys", "dotrans", "dotrim", "double", "dounlock",
    "doupper", "doxor", "entry", "extern", "f2s", "fatal", "fixtype", "qv_tagname_to_id", "for", "get_entry",
    "get_tag_types", "getchng", "goto", "i2f", "idl", "in", "init", "int", "l2f", "l2s", "load_trig", "main",
    "msg", "nalloc", "nfree", "pop", "popdbvar", "popflp", "popint", "poplong", "popstr", "process", "procnam",
    "push", "pushdbvar", "pushflp", "pushint", "pushlong", "pushstr", "register", "resetstack", "return",
    "runtime", "s2f", "s2i", "savestr", "short_pause", "shutdown", "signed", "sizeof", "static", "status",
    "struct", "switch", "Task_desc", "Task_id", "Task_name", "then", "tos", "tosflp", "tosint", "toslong",
    "tosstr", "trprint", "typedef", "union", "unsigned",
    // Operators.
    "(", ")", "[", "]", "+", "-", "*", "/", "^", "&", "|", "~", "?", ";", "!", "!=", "<>", "=>", "=<", "==", "=",
    ">=", ">", "<", "<=",
    // Single-line comment symbols, the terminator, the begin-scope and the end-scope words.
    "#", "'", ";", "BEGIN", "{", "END", "}"};

}  // namespace exprit
