// The grammar's one depth count over its recursive constructs.
#pragma once

#include "error_reporting.h"
#include "grammar.h"

namespace rxi {

class Grammar::Nesting {
 public:
  explicit Nesting(Grammar& grammar);
  ~Nesting() { --grammar_.depth_; }
  Nesting(const Nesting&) = delete;
  Nesting& operator=(const Nesting&) = delete;

  // False past the bound: the line is marked fatal and tok_ stands at the end of its statement.
  bool ok() const { return ok_; }

 private:
  Grammar& grammar_;
  bool ok_;
};

}  // namespace rxi
