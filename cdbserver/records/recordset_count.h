// Whether a recordset of the database engine has rows, as the server tests it before reading.
#pragma once

#include "com/error.h"
#include "dao/dao.h"

namespace cdbserver {

// Moves the recordset to its first row; false when that raises any error (an empty recordset).
inline bool RecordsetCount(dao::Recordset &rows) {
  try {
    rows.MoveFirst();
    return true;
  } catch (const com::Error &) {
    return false;
  }
}

}  // namespace cdbserver
