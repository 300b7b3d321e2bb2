// The constants of the table library that the server uses, fetched by name from the control
// when the object starts: the server holds no values of its own for them.
#pragma once

#include <array>
#include <cstdint>

namespace cdbserver {

struct CfgConstants {
  int32_t QVCFGTAG_ATTR_NAME = 0, QVCFGTAG_ATTR_TYPE = 0, QVCFGTAG_ATTR_DIMEN = 0, QVCFGTAG_ATTR_DESCR = 0,
          QVCFGTAG_ATTR_DOMAIN = 0, QVCFGTAG_ATTR_PERWHEN = 0, QVCFGTAG_ATTR_CHGBITS = 0,
          QVCFGTAG_ATTR_DFLTVAL = 0, QVCFGTAG_ATTR_MSGLEN = 0;
  int32_t QVCFGFLD_TYPE_CHARACTER = 0, QVCFGFLD_TYPE_NUMBER = 0, QVCFGFLD_TYPE_KEY = 0, QVCFGFLD_TYPE_TAG = 0,
          QVCFGFLD_TYPE_TAGCHAR = 0, QVCFGFLD_TYPE_TAGNUM = 0, QVCFGFLD_TYPE_TAGKEY = 0;
  int32_t QVCFGFLD_FLAG_BLANK = 0, QVCFGFLD_FLAG_HEX = 0, QVCFGFLD_FLAG_OCTAL = 0, QVCFGFLD_FLAG_RANGE = 0,
          QVCFGFLD_FLAG_READONLY = 0, QVCFGFLD_FLAG_UPPERCASE = 0, QVCFGFLD_FLAG_TAGINFO = 0;
  int32_t QVCFGXREF_ATTR_NAME = 0, QVCFGXREF_ATTR_DIMEN = 0, QVCFGXREF_ATTR_DOMAIN = 0, QVCFGXREF_ATTR_TASK = 0,
          QVCFGXREF_ATTR_CTNAME = 0, QVCFGXREF_ATTR_TBLNAM = 0, QVCFGXREF_ATTR_RECID = 0,
          QVCFGXREF_ATTR_COLUMN = 0, QVCFGXREF_ATTR_SUBRID = 0;
  int32_t QVCFG_E_GOOD = 0;
};

struct CfgConstantName {
  const char *name;
  int32_t CfgConstants::*value;
};

// The constants in the order they are fetched.
extern const std::array<CfgConstantName, 33> cfg_constant_names;

}  // namespace cdbserver
