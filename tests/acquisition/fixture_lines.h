#pragma once

// Reads the generated text fixtures: each line is a keyword followed by
// whitespace-separated words ("b 0.1 0.2 ..."); '#' starts a comment line.

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace velmora::test {

struct FixtureLine {
  std::string key;
  std::vector<std::string> words;

  std::vector<double> Numbers(size_t from = 0) const {
    std::vector<double> values;
    for (size_t i = from; i < words.size(); ++i) {
      values.push_back(std::stod(words[i]));
    }
    return values;
  }
};

inline std::vector<FixtureLine> ReadFixtureLines(const std::string& path) {
  std::vector<FixtureLine> lines;
  std::ifstream in(path);
  std::string text;
  while (std::getline(in, text)) {
    if (text.empty() || text[0] == '#') {
      continue;
    }
    std::istringstream words(text);
    FixtureLine line;
    words >> line.key;
    for (std::string word; words >> word;) {
      line.words.push_back(word);
    }
    lines.push_back(std::move(line));
  }
  return lines;
}

inline std::string IirFixture(const char* name) {
  return std::string(VELMORA_TEST_FIXTURES) + "/iir/" + name;
}

}  // namespace velmora::test
