// The moves of a recordset over rows it found when it was opened.
#pragma once

#include <cstddef>

#include "dao/dao.h"
#include "dao/errors.h"

namespace dao {

class RowCursor : public Recordset {
 public:
  void MoveFirst() override {
    at_ = 0;
    if (RowCount() == 0) RaiseDaoError(daoNoCurrentRecord, "");
  }
  void MoveNext() override {
    if (Eof()) RaiseDaoError(daoNoCurrentRecord, "");
    ++at_;
  }
  bool Eof() override { return !IsOpen() || at_ >= RowCount(); }

 protected:
  virtual size_t RowCount() const = 0;
  virtual bool IsOpen() const = 0;
  size_t at_ = 0;  // the current row
};

}  // namespace dao
