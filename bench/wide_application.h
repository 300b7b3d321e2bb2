// A copy of the sample with the AC WIDE of 20 tables: LEVEL1, whose rows relate LEVEL2's rows
// by GROUP, and 18 more; LEVEL1 holds one group and LEVEL2 rows of it (kWideRows unless told).
#pragma once

#include <cstdint>
#include <string>

constexpr int32_t kWideTables = 20;
constexpr int32_t kWideRows = 100000;

class WideApplication {
 public:
  explicit WideApplication(int32_t rows = kWideRows);
  ~WideApplication();

  std::string install() const { return dir_ + "/install"; }
  std::string app() const { return dir_ + "/app"; }

 private:
  void fill(int32_t rows);

  std::string dir_;
};
