// File helpers of the tests: a scratch folder of their own, whole files read
// and written as bytes, and another current folder for one scope.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <system_error>

#include <unistd.h>

namespace vexolin::test {

// A fresh folder under the system's temporary folder, named after the running
// test, and removed with everything in it when the object goes.
class TScratchDir {
public:
  TScratchDir() {
    static int counter = 0;
    std::string name = "vexolin-" + std::to_string(::getpid()) + "-" + std::to_string(++counter);
    if (const auto* info = ::testing::UnitTest::GetInstance()->current_test_info()) {
      std::string test = std::string(info->test_suite_name()) + "-" + info->name();
      std::replace(test.begin(), test.end(), '/', '_');  // parameterised tests
      name += "-" + test;
    }
    path_ = std::filesystem::temp_directory_path() / name;
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
  }
  ~TScratchDir() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  TScratchDir(const TScratchDir&) = delete;
  TScratchDir& operator=(const TScratchDir&) = delete;

  const std::filesystem::path& Path() const { return path_; }
  std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

private:
  std::filesystem::path path_;
};

inline std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteFile(const std::filesystem::path& path, std::string_view bytes) {
  std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Makes dir the current folder until the object goes, then returns to the old one.
class TCurrentDirectory {
public:
  explicit TCurrentDirectory(const std::filesystem::path& dir) : old_(std::filesystem::current_path()) {
    std::filesystem::current_path(dir);
  }
  ~TCurrentDirectory() {
    std::error_code ignored;
    std::filesystem::current_path(old_, ignored);
  }
  TCurrentDirectory(const TCurrentDirectory&) = delete;
  TCurrentDirectory& operator=(const TCurrentDirectory&) = delete;

private:
  std::filesystem::path old_;
};

}  // namespace vexolin::test
