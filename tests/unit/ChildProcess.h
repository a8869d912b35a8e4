// Runs part of a test in a child process: under an unprivileged user, so
// that file permissions apply even when the tests run as root, or with
// limits that must not touch the test program itself.
#pragma once

#include <cerrno>
#include <exception>
#include <filesystem>
#include <functional>
#include <string>

#include <grp.h>
#include <pwd.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

namespace vexolin::test {

// The user that a child runs as: "nobody" when the tests run as root, the
// current user otherwise.
class TUnprivilegedUser {
public:
  TUnprivilegedUser() {
    if (::geteuid() != 0) {
      Uid = ::geteuid();
      Gid = ::getegid();
      return;
    }
    const passwd* pw = ::getpwnam("nobody");
    if (!pw || pw->pw_uid == 0) {
      Unavailable = "there is no user \"nobody\" to drop root privileges to";
      return;
    }
    Uid = pw->pw_uid;
    Gid = pw->pw_gid;
    SwitchesUser = true;
  }

  // Hands a file or folder to the user; nothing to do when the tests do not
  // run as root. False when that fails.
  bool Give(const std::filesystem::path& path) const {
    return !SwitchesUser || ::lchown(path.c_str(), Uid, Gid) == 0;
  }

  // Runs f in a child process as this user and returns its text: what f
  // returned, or the message of the exception that left it. A child that
  // cannot become the user returns "(cannot switch user)".
  std::string Run(const std::function<std::string()>& f) const {
    return RunInChild([&] {
      if (SwitchesUser && (::setgroups(0, nullptr) != 0 || ::setgid(Gid) != 0 || ::setuid(Uid) != 0))
        return std::string("(cannot switch user)");
      return f();
    });
  }

  // Runs f in a child process and returns its text as Run does.
  static std::string RunInChild(const std::function<std::string()>& f) {
    int fds[2];
    if (::pipe(fds) != 0) return "(no pipe)";
    const pid_t pid = ::fork();
    if (pid < 0) return "(cannot fork)";
    if (pid == 0) {
      ::close(fds[0]);
      std::string text;
      try {
        text = f();
      } catch (const std::exception& e) {
        text = e.what();
      }
      for (std::size_t done = 0; done < text.size();) {
        const ssize_t n = ::write(fds[1], text.data() + done, text.size() - done);
        if (n <= 0) break;
        done += static_cast<std::size_t>(n);
      }
      ::_exit(0);
    }
    ::close(fds[1]);
    std::string text;
    char buffer[512];
    for (;;) {
      const ssize_t n = ::read(fds[0], buffer, sizeof buffer);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      text.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fds[0]);
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return "(child failed)";
    return text;
  }

  uid_t Uid = 0;
  gid_t Gid = 0;
  bool SwitchesUser = false;
  // Empty when a child can run as the user; otherwise why it cannot.
  std::string Unavailable;
};

}  // namespace vexolin::test
