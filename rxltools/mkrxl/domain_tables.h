// The run-time tables MkRXL reads: the application's domain list and a domain's logic table.
#pragma once

#include <string>
#include <vector>

namespace mkrxl {

// The names of ct/domain.ct under the application directory (Windows form), each once, at the
// place of its last occurrence. False with the catalogue message in error.
bool read_domain_list(const std::string& application_dir, std::vector<std::string>& names,
                      std::string& error);

// The number of compiled-logic rows of rxi.ct in ct_dir (Windows form). False with the
// catalogue message in error.
bool count_logic_rows(const std::string& ct_dir, int& count, std::string& error);

}  // namespace mkrxl
