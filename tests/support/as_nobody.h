#pragma once
// Permission tests as an ordinary user. The suites run as root, who reads a
// file of mode 000 and writes in a folder of mode 0555: such a test forks a
// child that drops to the user "nobody" (no groups, no capabilities left
// once its ids are all non-zero) and runs the body there. The child answers
// through its exit status; it leaves with _exit, so no test runner and no
// sanitizer report of the parent's state runs twice.
//
//   const int rc = test_support::AsNobody([&] { return Check() ? 0 : 1; });
//   if (rc == test_support::kCannotDrop) GTEST_SKIP() << test_support::kCannotDropReason;
#include <grp.h>
#include <pwd.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <system_error>

namespace test_support {

inline constexpr int kCannotDrop = 77;
inline constexpr const char* kCannotDropReason =
    "running as root and the user nobody could not be taken: root would read and write past the permissions";

struct NobodyIds {
  uid_t uid = 65534;
  gid_t gid = 65534;
};

inline NobodyIds Nobody() {
  NobodyIds ids;
  if (const passwd* user = ::getpwnam("nobody")) {
    ids.uid = user->pw_uid;
    ids.gid = user->pw_gid;
  }
  return ids;
}

// Hands `path` and everything under it to nobody (nothing to do when not
// root: the files are the test user's own).
inline void GiveToNobody(const std::filesystem::path& path) {
  if (::geteuid() != 0) return;
  const NobodyIds ids = Nobody();
  std::error_code ec;
  [[maybe_unused]] const int top = ::lchown(path.c_str(), ids.uid, ids.gid);
  if (!std::filesystem::is_directory(path, ec)) return;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(path, ec)) {
    [[maybe_unused]] const int each = ::lchown(entry.path().c_str(), ids.uid, ids.gid);
  }
}

// Runs `body` (int()) in a child without root; its exit status, kCannotDrop
// when root could not be dropped, -1 when the child did not exit normally.
template <class F>
int AsNobody(F body) {
  const pid_t pid = ::fork();
  if (pid == 0) {
    if (::geteuid() == 0) {
      const NobodyIds ids = Nobody();
      if (::setgroups(0, nullptr) != 0 || ::setgid(ids.gid) != 0 || ::setuid(ids.uid) != 0 || ::geteuid() == 0) {
        ::_exit(kCannotDrop);
      }
    }
    ::_exit(body());
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace test_support
