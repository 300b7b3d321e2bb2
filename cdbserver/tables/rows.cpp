// Positions in a table's selection: the row a text names, the current row's identifier and
// position, and the sequence value of a row inserted between two others.
#include <algorithm>
#include <cmath>
#include <limits>

#include "com/basic.h"
#include "sessions/cQorv6.h"
#include "tables/numbered_errors.h"

namespace cdbserver {

using com::Variant;

// Reads the text in three ways: blank means the first row and always answers 0, a number is a row
// number, and anything else is a row identifier.
int32_t cQorv6::SelectRow(int32_t &table, const std::string &row) {
  int32_t status = 0;
  try {
    if (com::Trim(row).empty()) {
      CfgStatus("CdbSelectFirst", table);
      return 0;
    }
    if (com::IsNumeric(Variant(row))) {
      const int32_t number = com::CLng(Variant(row));
      CfgStatus("CdbSelectBegin", table);  // a begun selection is kept
      status = CfgStatus("CdbSelectRowno", table, number);
    } else {
      // An identifier is looked for in a selection begun anew, so one that was open already is
      // ended and begun again.
      if (CfgStatus("CdbSelectBegin", table) == status_selection_begun) {
        CfgStatus("CdbSelectEnd", table);
        CfgStatus("CdbSelectBegin", table);
      }
      CfgStatus("CdbSelectFirst", table);
      status = CfgStatus("CdbSelectRowid", table, row);
    }
    CfgStatus("CdbSelectCurrent", table);
  } catch (const com::Error &) {
    // A number outside 32 bits or a failing call ends the positioning where it stands.
  }
  return status;
}

// Prefers the row identifier and falls back to the row number as text. SelectRow takes either
// form, telling them apart by whether the text is numeric.
std::string cQorv6::CurrentRowID(int32_t &table) {
  std::string text;
  try {
    int32_t field = 0;
    if (CfgStatus("CdbGetRowIDfld", table, Variant::ref(field)) == 0 && field != 0) {
      text = CfgValue("RowIDGetValue", field);
    }
  } catch (const com::Error &) {
  }
  if (!com::Trim(text).empty()) return text;
  int32_t number = 0;
  try {
    // The row number needs a selection, so where there is none one is begun for this question and
    // ended again.
    if (CfgStatus("CdbRowno", table, Variant::ref(number)) == status_no_selection) {
      CfgStatus("CdbSelectBegin", table);
      CfgStatus("CdbRowno", table, Variant::ref(number));
      CfgStatus("CdbSelectEnd", table);
    }
  } catch (const com::Error &) {
  }
  return std::to_string(number);
}

// Counts backwards from the current row, so the caller has to stand on the last row to get the
// total. From row 1200 the skips that succeed are 1000, 124, 62, 6, 6 and 1, together 1199, and
// the first row itself makes 1200. The selection is ended afterwards.
int32_t cQorv6::CountRowsBySkipping(int32_t &table) {
  int32_t step = 1000, count = 0, remembered = 0;
  CfgStatus("CdbRowno", table, Variant::ref(remembered));
  for (;;) {
    if (CfgStatus("CdbSelectSkip", table, -step) == 0) {
      CfgStatus("CdbRowno", table, Variant::ref(remembered));
      count += step;
    } else if (step == 1) {
      break;
    } else {
      // Back where the skip started, then half the step: 1000, 500, 250, 124 ... 2, 1.
      CfgStatus("CdbSelectRowno", table, remembered);
      // A half rounds to the even number: 250 gives 124.5 and so 124. A step of 2 would give 0,
      // which the lower limit of 1 prevents, as skipping no rows could go on for ever.
      step = std::max(1, static_cast<int32_t>(std::nearbyint(static_cast<float>(step) / 2.0f - 0.5f)));
    }
  }
  CfgStatus("CdbSelectEnd", table);
  return count + 1;
}

// Finds a sequence value between the row at position and the next one: 10 and 20 give 15, 10 and
// 13 give 12. The answer is -1 when no whole number lies between them, and 0 without a sequence
// field or without either row.
int32_t cQorv6::SequenceBetweenRows(int32_t &table, const Variant &position) {
  int32_t sequence = 0;
  if (CfgStatus("CdbGetSeqfld", table, Variant::ref(sequence)) != 0 || sequence == 0) return 0;
  int32_t status = CfgStatus("CdbSelectFirst", table);
  const double after = com::CDbl(position);
  // CdbSelectFirst already stands on row 1, so position 3 skips two rows.
  if (after > 1) status = CfgStatus("CdbSelectSkip", table, com::CLng(Variant(after - 1)));
  if (status != 0) return 0;
  int32_t lower = 0, upper = 0;
  CfgStatus("SeqGetValue", sequence, Variant::ref(lower));
  if (CfgStatus("CdbSelectNext", table) != 0) return 0;
  if (CfgStatus("CdbGetSeqfld", table, Variant::ref(sequence)) != 0) return 0;
  CfgStatus("SeqGetValue", sequence, Variant::ref(upper));
  const int64_t diff = int64_t{upper} - lower;
  if (diff > std::numeric_limits<int32_t>::max() || diff < std::numeric_limits<int32_t>::min()) {
    com::raise(com::err::overflow);
  }
  if (diff < 2) return -1;
  return static_cast<int32_t>(std::nearbyint(lower + static_cast<double>(diff) / 2));
}

}  // namespace cdbserver
