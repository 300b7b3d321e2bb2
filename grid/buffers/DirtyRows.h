// A keyed collection of committed rows with an index that orders them by their sequence (the
// grid row, in decimal). The index is keyed by KeyPrefix and the sequence text, so one sequence
// text is indexed once, and re-adding an entry under a new sequence leaves its former index
// element in place: callers rely on both (an entry then appears twice in OrderedRowIDs). Entries
// not found read as no object; nothing here raises but the conversions of the callers' values.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>

#include "RowData.h"
#include "com/variant.h"

namespace qorvgrid {

class DirtyRows {
 public:
  // Adds or updates the entry under the trimmed RowID; no object for a blank RowID.
  std::shared_ptr<RowData> Add(const std::string &RowID, const std::string &RowSequence,
                               const com::Variant &RowValues = com::Variant::missing());
  std::shared_ptr<RowData> Item(const std::string &key) const;
  int32_t Count() const { return static_cast<int32_t>(entries_.size()); }
  void Remove(const std::string &key);
  // Renumbers the entry by delta under newKey (key when blank); found through the index element
  // whose key is key, so only entries keyed by KeyPrefix and their sequence move.
  void MoveRow(const std::string &key, int32_t delta, const std::string &newKey);
  std::shared_ptr<RowData> LastItem() const;
  void put_KeyPrefix(std::string prefix) { prefix_ = std::move(prefix); }
  const std::string &get_KeyPrefix() const { return prefix_; }
  void Clear();
  // (0 To 2, 0 To m): (1, i) the key and (2, i) the sequence of the i-th index element.
  com::Variant OrderedRowIDs() const;
  std::shared_ptr<RowData> FirstItem() const;

 private:
  struct Indexed {
    std::string sequence, key;
  };
  using Index = std::multimap<int32_t, Indexed>;
  void index(const std::string &key, const std::string &sequence);

  // The entries' order of addition is never read, so they are kept by key alone.
  std::unordered_map<std::string, std::shared_ptr<RowData>> entries_;
  // Ascending by the sequence's numeric value; a sequence equal to others goes after them.
  Index index_;
  std::unordered_map<std::string, Index::iterator> index_keys_;
  std::string prefix_ = "R";
};

}  // namespace qorvgrid
