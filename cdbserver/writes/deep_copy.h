// The deep copy of a record with its related records: what its phases share inside the server.
// The dump writes one row per record into the table Records of the scratch database that the
// client names (interfaces/deep_copy_scratch.sql); the paste reads them back in a fixed order.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "com/variant.h"
#include "dao/dao.h"
#include "interfaces/string_processing.h"

namespace cdbserver {

// The scratch database of the copy under way, kept by the server object from the start of a copy
// to its end (after an error, until the next copy).
struct DeepCopyScratch {
  std::unique_ptr<dao::Database> database;
  std::unique_ptr<dao::Recordset> records;  // on the table Records, then on the paste's query
};

// Name and value items, as the packed texts of a scratch row hold them: name=value joined by ",",
// names and values escaped as the string helper escapes items, so that a value holding "," or "="
// is read back whole.
class PackedItems {
 public:
  void Add(std::string name, std::string value) { items_.emplace_back(std::move(name), std::move(value)); }
  // The items as a pair array (0 To 2, 0 To n), and as one text.
  com::Variant Pairs() const;
  std::string Text(qv::IStringProcessing &strings) const;

 private:
  std::vector<std::pair<std::string, std::string>> items_;
};

// What the paste does with an error trapped while it pastes a row.
struct CopyErrorInfo {
  // 1 handled by its kind, 2 retry the failing step, 3 continue with the next step, 4 end the
  // paste, 5 end the paste after any other error.
  int32_t Action = 0;
  int32_t Kind = 0;  // 0 none, 2 a field value refused, 3 a tag definition conflict
  std::string Message;
  bool ShowMessage = false;
  std::string Detail;  // the source after its first "||"
};
inline constexpr int32_t copy_handled_by_kind = 1;
inline constexpr int32_t copy_retry_step = 2;
inline constexpr int32_t copy_next_step = 3;
inline constexpr int32_t copy_end = 4;
inline constexpr int32_t copy_end_unknown = 5;
inline constexpr int32_t copy_kind_field_value = 2;
inline constexpr int32_t copy_kind_tag_conflict = 3;

CopyErrorInfo ClassifyCopyError(int32_t number, const std::string &description, const std::string &source,
                                const std::string &context);

}  // namespace cdbserver
