// File helpers of the tests: a scratch folder of their own, whole files read
// and written as bytes, and another current folder for one scope.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <system_error>

#include <sys/stat.h>
#include <unistd.h>

namespace vexolin::test {

// The system's temporary folder. Tests that run as root hand files in their scratch folders to "nobody", who
// cannot reach a temporary folder of root's own (such as /tmp/user/0, which pam_tmpdir sets): there /tmp serves.
inline std::filesystem::path ScratchBase() {
  const std::filesystem::path base = std::filesystem::temp_directory_path();
  if (::geteuid() != 0) return base;
  for (std::filesystem::path p = std::filesystem::absolute(base);; p = p.parent_path()) {
    struct stat st {};
    if (::stat(p.c_str(), &st) != 0 || (st.st_mode & S_IXOTH) == 0) return "/tmp";
    if (p == p.root_path()) return base;
  }
}

// A new folder under the system's temporary folder, named after the running test, that nobody else made and no
// earlier run left, and removed with everything in it when the object goes. It has the usual permissions (0755),
// and so have the folders and files that the test makes in it (0755, 0644), whatever umask the caller has: some
// tests hand them to another user.
class TScratchDir {
public:
  TScratchDir() {
    ::umask(022);
    std::string name = "vexolin";
    if (const auto* info = ::testing::UnitTest::GetInstance()->current_test_info()) {
      std::string test = std::string(info->test_suite_name()) + "-" + info->name();
      std::replace(test.begin(), test.end(), '/', '_');  // parameterised tests
      name += "-" + test;
    }
    std::string pattern = (ScratchBase() / (name + "-XXXXXX")).string();
    if (::mkdtemp(pattern.data()) == nullptr)
      throw std::filesystem::filesystem_error("cannot make a scratch folder", pattern,
                                              std::error_code(errno, std::generic_category()));
    path_ = pattern;
    std::filesystem::permissions(path_, std::filesystem::perms(0755));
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

// s as one word of a POSIX shell command line.
inline std::string ShellQuoted(std::string_view s) {
  std::string quoted = "'";
  for (const char c : s) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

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
