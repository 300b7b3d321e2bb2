// Builds .ct files byte by byte, in either directory layout: the run-time tables that the
// table generator stand-in writes and the files of the tests.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "ct_file.h"

struct CtTable {
  uint16_t type = 0;
  std::string name;
  std::string header;  // bytes before the first record
  uint32_t record_length = 0;
  std::vector<std::string> records;  // each padded or cut to record_length
  bool no_data = false;              // data offset 0
  std::string filler;                // bytes placed just before this table's data
};

inline void put_le(std::string& out, uint32_t value, int width) {
  for (int i = 0; i < width; ++i) out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

inline std::string table_data(const CtTable& t) {
  std::string data = t.header;
  for (std::string r : t.records) {
    r.resize(t.record_length, '\0');
    data += r;
  }
  return data;
}

// A whole file: header, directory, then the tables' data in directory order (or reversed).
inline std::string ct_bytes(uint16_t version, const std::vector<CtTable>& tables, bool reverse_data = false) {
  const bool short_layout = version == CT_VERSION_SHORT;
  const int wide = short_layout ? 2 : 4;
  const uint32_t entry_length = short_layout ? 22 : 28;
  const uint32_t header_length = short_layout ? 6 : 8;
  std::vector<uint32_t> offsets(tables.size(), 0);
  std::string data;
  const uint32_t data_start = header_length + entry_length * static_cast<uint32_t>(tables.size());
  std::vector<size_t> order(tables.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  if (reverse_data) std::reverse(order.begin(), order.end());
  for (size_t i : order) {
    if (tables[i].no_data) continue;
    data += tables[i].filler;
    offsets[i] = data_start + static_cast<uint32_t>(data.size());
    data += table_data(tables[i]);
  }
  std::string out;
  put_le(out, CT_MAGIC, 2);
  put_le(out, version, 2);
  put_le(out, static_cast<uint32_t>(tables.size()), wide);
  for (size_t i = 0; i < tables.size(); ++i) {
    const CtTable& t = tables[i];
    put_le(out, t.type, 2);
    std::string name = t.name;
    name.resize(10, '\0');
    out += name;
    put_le(out, offsets[i], 4);
    put_le(out, static_cast<uint32_t>(t.header.size()), wide);
    put_le(out, t.record_length, wide);
    put_le(out, static_cast<uint32_t>(t.records.size()), wide);
  }
  return out + data;
}

// A 170-byte tag record: reference text, dimension text and the address halves.
inline std::string object_record(const std::string& key, const std::string& dims = "", uint16_t first = 0,
                                 uint16_t element = 0) {
  std::string r(CT_OBJECT_RECORD_LENGTH, '\0');
  r.replace(0, key.size(), key);
  r.replace(CT_OBJECT_DIMS_AT, dims.size(), dims);
  std::string address;
  put_le(address, first, 2);
  put_le(address, element, 2);
  r.replace(CT_OBJECT_ADDRESS_AT, 4, address);
  return r;
}

inline CtTable object_table(const std::string& name, const std::vector<std::string>& keys) {
  CtTable t;
  t.name = name;
  t.record_length = CT_OBJECT_RECORD_LENGTH;
  for (const std::string& k : keys) t.records.push_back(object_record(k));
  return t;
}
