// The two columns of the sample key file rxitoken.key (CR LF lines "spelling number"), as the
// editor's language data hands them to the validator.
#pragma once

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

struct KeyLists {
  std::vector<std::string> keywords;
  std::vector<std::string> tokens;
};

inline KeyLists ReadKeyLists(const std::string& path) {
  KeyLists lists;
  std::ifstream in(path, std::ios::binary);
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    std::string keyword;
    std::string token;
    fields >> keyword >> token;
    if (keyword.empty()) continue;
    lists.keywords.push_back(keyword);
    lists.tokens.push_back(token);
  }
  return lists;
}

inline const KeyLists& SampleKeyLists() {
  static const KeyLists lists = ReadKeyLists(std::string(QV_SAMPLES_DIR) + "/install/key/EN/rxitoken.key");
  return lists;
}
