/*
 * Reads two tables through the ct library: the domain list, reduced to distinct names, and the
 * logic table, of which only the rows in two modes are counted. Both functions check the record
 * width before they read into a fixed buffer of that width, and both hold the file in a guard that
 * closes it on return.
 */
#include "domain_tables.h"

#include <cstdint>
#include <cstring>

#include "ct_file.h"
#include "mkrxl_messages.h"

namespace mkrxl {
namespace {

constexpr uint32_t kDomainRecordWidth = 44;
constexpr uint32_t kLogicRowWidth = 26;
constexpr uint16_t kLogicTableType = 2;
constexpr size_t kModeAt = 6;

// Closes the handle on every way out.
struct OpenCt {
  // Zeroed, so that the destructor can tell a handle that was never opened by its null open.
  CT_FILE ct{};
  ~OpenCt() {
    if (ct.open != nullptr) ct_close(&ct);
  }
};

// A name may fill all 44 bytes without a NUL, so the width bounds the search for its end.
std::string record_name(const unsigned char* record) {
  const char* text = reinterpret_cast<const char*>(record);
  return std::string(text, strnlen(text, kDomainRecordWidth));
}

// A, B, A becomes B, A. After an erase i stays, because the next name has moved into its place.
void keep_last_occurrences(std::vector<std::string>& names) {
  for (size_t i = 0; i < names.size();) {
    bool later = false;
    for (size_t j = i + 1; j < names.size() && !later; ++j) later = names[j] == names[i];
    if (later) {
      names.erase(names.begin() + static_cast<std::ptrdiff_t>(i));
    } else {
      ++i;
    }
  }
}

}  // namespace

bool read_domain_list(const std::string& application_dir, std::vector<std::string>& names,
                      std::string& error) {
  OpenCt file;
  if (ct_open(&file.ct, (application_dir + "\\ct").c_str(), "domain.ct") != 0) {
    error = message("NOFILE", "s", "domain.ct");
    return false;
  }
  CT_FILE& ct = file.ct;
  if (ct.table_count != 1 || ct_select_table(&ct, 0) != 0 || ct.table.header_length != 0 ||
      ct.table.record_length != kDomainRecordWidth) {
    error = message("DC_E_DOMCT");
    return false;
  }
  // Record by record, so that a count the file cannot hold fails at its end instead of
  // asking for the memory first.
  names.clear();
  unsigned char record[kDomainRecordWidth];
  for (uint32_t i = 0; i < ct.table.record_count; ++i) {
    if (ct_read_record(&ct, record, static_cast<int32_t>(i)) != 0) {
      error = message("DC_E_DOMCT");
      return false;
    }
    names.push_back(record_name(record));
  }
  // On success names therefore holds at least one entry; after a failed read it may hold part of
  // the list.
  if (names.empty()) {
    error = message("DC_E_DOMCT");
    return false;
  }
  keep_last_occurrences(names);
  return true;
}

bool count_logic_rows(const std::string& ct_dir, int& count, std::string& error) {
  count = 0;
  OpenCt file;
  if (ct_open(&file.ct, ct_dir.c_str(), "rxi.ct") != 0) {
    error = message("NOCT") + " - " + ct_dir + "\\rxi.ct";
    return false;
  }
  CT_FILE& ct = file.ct;
  bool found = false;
  for (uint32_t i = 0; !found; ++i) {
    // Table 0 is tried even when the count is 0, so selection decides about a file without tables.
    // A file that has tables but none of type 2 succeeds with a count of 0.
    if (i > 0 && i >= ct.table_count) return true;
    if (ct_select_table(&ct, static_cast<int32_t>(i)) != 0) {
      error = message("CTINDEX");
      return false;
    }
    found = ct.table.type == kLogicTableType;
  }
  // Must come before the loop, which reads each record into a 26-byte buffer.
  if (ct.table.record_length != kLogicRowWidth) {
    error = message("CTSIZE", "sdd", "ML record", static_cast<int32_t>(kLogicRowWidth),
                    static_cast<int32_t>(ct.table.record_length));
    return false;
  }
  unsigned char row[kLogicRowWidth];
  for (uint32_t i = 0; i < ct.table.record_count; ++i) {
    if (ct_read_record(&ct, row, static_cast<int32_t>(i)) != 0) {
      error = message("CTHEADER");
      return false;
    }
    // Low byte first: the bytes 02 00 give 2, and the row counts.
    const int16_t mode = static_cast<int16_t>(row[kModeAt] | (row[kModeAt + 1] << 8));
    if (mode == 1 || mode == 2) ++count;
  }
  return true;
}

}  // namespace mkrxl
