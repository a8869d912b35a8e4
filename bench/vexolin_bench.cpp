// Converts each file given on the command line with TZRVexolinXHTML, several
// times, and prints per file the input size, the median time of one
// conversion, the throughput and the process's peak memory so far.
//
//   vexolin_bench [--type T] [--repeat N] [--output DIR] file...
//
// T is a document type: its number (0-7) or one of html401t, html401s,
// xhtml10t, xhtml10s (the default), xhtmlbasic, xhtmlmp, xhtml11, xhtml20.
// Every other option keeps its default (a complete document). Only the
// conversion is timed; reading the file is not. Besides the table, each file
// gives one line "RESULT file bytes median_seconds MB/s peak_MiB output_bytes"
// for scripts (MB = 10^6 bytes).
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "VexolinXHTML.h"

using namespace vexolin;
namespace fs = std::filesystem;

namespace {

const char* const kTypeNames[kDocumentTypeCount] = {"html401t", "html401s", "xhtml10t", "xhtml10s",
                                                     "xhtmlbasic", "xhtmlmp", "xhtml11", "xhtml20"};

bool ParseType(const char* text, TDocumentType& type) {
  for (int i = 0; i < kDocumentTypeCount; ++i) {
    if (std::strcmp(text, kTypeNames[i]) == 0 || (text[0] == '0' + i && text[1] == 0)) {
      type = static_cast<TDocumentType>(i);
      return true;
    }
  }
  return false;
}

double PeakMiB() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
}

int Usage() {
  std::fprintf(stderr, "usage: vexolin_bench [--type T] [--repeat N] [--output DIR] file...\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  TDocumentType type = dtXHTML_10_Strict;
  int repeat = 5;
  fs::path outputDir;
  std::vector<fs::path> files;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (arg == "--type" && i + 1 < argc) {
      if (!ParseType(argv[++i], type)) return Usage();
    } else if (arg == "--repeat" && i + 1 < argc) {
      repeat = std::max(1, std::atoi(argv[++i]));
    } else if (arg == "--output" && i + 1 < argc) {
      outputDir = argv[++i];
    } else if (arg.starts_with("--")) {
      return Usage();
    } else {
      files.emplace_back(arg);
    }
  }
  if (files.empty()) return Usage();

  std::printf("document type %s, %d run(s) per file\n", kTypeNames[type], repeat);
  std::printf("%-44s %12s %10s %9s %10s\n", "file", "bytes", "median ms", "MB/s", "peak MiB");
  int status = 0;
  for (const auto& file : files) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
      std::fprintf(stderr, "cannot read %s\n", file.c_str());
      status = 1;
      continue;
    }
    const std::string rtf((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());

    TZRVexolinXHTML converter;
    converter.SetDocumentType(type);
    std::vector<double> seconds;
    std::size_t outputBytes = 0;
    for (int r = 0; r < repeat; ++r) {
      const auto start = std::chrono::steady_clock::now();
      std::string html = converter.Convert(rtf);
      const auto stop = std::chrono::steady_clock::now();
      seconds.push_back(std::chrono::duration<double>(stop - start).count());
      outputBytes = html.size();
      if (r == 0 && !outputDir.empty()) {
        std::ofstream(outputDir / (file.filename().string() + ".html"), std::ios::binary) << html;
      }
    }
    std::sort(seconds.begin(), seconds.end());
    const double median = seconds[seconds.size() / 2];
    const double mbps = median > 0 ? static_cast<double>(rtf.size()) / 1e6 / median : 0.0;
    const double peak = PeakMiB();
    std::printf("%-44s %12zu %10.2f %9.1f %10.1f\n", file.filename().c_str(), rtf.size(), median * 1e3, mbps, peak);
    std::printf("RESULT %s %zu %.6f %.3f %.1f %zu\n", file.c_str(), rtf.size(), median, mbps, peak, outputBytes);
    if (outputBytes == 0) {
      std::fprintf(stderr, "%s: empty result\n", file.c_str());
      status = 1;
    }
  }
  return status;
}
