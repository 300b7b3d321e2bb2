// A second process for the rename tests: tag_rename_helper <installation> <application> <old>
// <new> opens a session and renames the tag through the object table, answering every question
// of the library with OK. Exits 0 when the rename succeeded.
#include "qvcfg.h"

int main(int argc, char** argv) {
    if (argc != 5) return 2;
    qvCfg_set_msgbox_handler([](const char*, const char*, int32_t) { return int32_t{0}; });
    QVCFG_SESS* sess = nullptr;
    if (qvCfgSess_open(argv[1], argv[2], &sess) != QVCFG_E_GOOD) return 3;
    QVCFG_CDB* object = nullptr;
    QVCFG_TAG* tag = nullptr;
    QVCFG_VALERR* err = nullptr;
    if (qvCfgObj_get_cdb(sess, &object) != QVCFG_E_GOOD || qvCfgTag_create(&tag) != QVCFG_E_GOOD ||
        qvCfgValErr_create(&err) != QVCFG_E_GOOD || qvCfgObj_select_begin(object) != QVCFG_E_GOOD ||
        qvCfgObj_select_name(object, argv[3], tag) != QVCFG_E_GOOD)
        return 4;
    qvCfgTag_set_attrval(tag, QVCFGTAG_ATTR_NAME, argv[4]);
    const int32_t rc = qvCfgObj_select_update(object, tag, err);
    qvCfgObj_select_end(object);
    qvCfgValErr_destroy(&err);
    qvCfgTag_destroy(&tag);
    qvCfgSess_close(&sess);
    return rc == QVCFG_E_GOOD ? 0 : 5;
}
