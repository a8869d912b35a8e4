// The baseline: one byte-at-a-time pass that only tells control words (with
// their parameter and delimiter), control symbols, braces and text apart.
// Prints "RESULT file bytes median_seconds MB/s" like vexolin_bench.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

static std::size_t Tokenize(const std::string& s) {
  std::size_t words = 0, groups = 0, text = 0;
  const char *p = s.data(), *end = p + s.size();
  auto lower = [&] { return p < end && *p >= 'a' && *p <= 'z'; };
  auto digit = [&] { return p < end && *p >= '0' && *p <= '9'; };
  while (p < end) {
    const char ch = *p++;
    if (ch == '\\') {
      ++words;
      if (!lower()) { ++p; continue; }  // control symbol
      while (lower()) ++p;
      if (p < end && *p == '-') ++p;
      while (digit()) ++p;
      if (p < end && *p == ' ') ++p;
    } else if (ch == '{' || ch == '}') ++groups;
    else if (ch != '\r' && ch != '\n') ++text;
  }
  return words * 31 + groups * 7 + text;
}

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    std::ifstream in(argv[i], std::ios::binary);
    const std::string s((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<double> t;
    std::size_t sum = 0;
    for (int r = 0; r < 9; ++r) {
      auto a = std::chrono::steady_clock::now();
      sum += Tokenize(s);
      t.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - a).count());
    }
    std::sort(t.begin(), t.end());
    std::printf("RESULT %s %zu %.6f %.3f (%zu)\n", argv[i], s.size(), t[4], s.size() / 1e6 / t[4], sum);
  }
}
