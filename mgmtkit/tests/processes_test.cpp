/*
 * Runs mgmtkit_peer as separate processes on one application directory, to check that changes to
 * operator.dat hold up between processes. One test lets two writers and a reader work at the same
 * time; the other kills a writer between writing its temporary file and renaming it. The processes
 * are coordinated by files: the reader runs until a stop file appears, and the held writer reports
 * through a marker file.
 */
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <set>
#include <thread>

#include "admin_fixture.h"

// POSIX leaves this declaration to the program; start passes it on, so the peer gets the test's
// own environment.
extern char **environ;

namespace mgmtkit::testing {
namespace {

class SecurityProcesses : public AdminFixture {
 protected:
  SecurityProcesses() { write_admin(admin_text()); }

  // Starts the peer with its output into a file of the application directory.
  pid_t start(std::vector<std::string> args, const std::string &output = "peer.out") {
    args.insert(args.begin(), MGMTKIT_PEER);
    std::vector<char *> argv;
    // These pointers lead into the strings of args, which must stay unchanged until the spawn is
    // done.
    for (std::string &arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    const std::string out = app_ / output;
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    pid_t pid = -1;
    EXPECT_EQ(posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ), 0);
    posix_spawn_file_actions_destroy(&actions);
    return pid;
  }
  static int exit_status(pid_t pid) {
    int status = 0;
    while (waitpid(pid, &status, 0) < 0) {
      if (errno != EINTR) return -1;
    }
    // A child ended by a signal gives 128 plus its number, 137 for SIGKILL, which cannot be
    // confused with the peer's own 0, 1 or 2.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }
};

TEST_F(SecurityProcesses, TwoWritersLoseNoUserAndAReaderAlwaysSeesAWholeFile) {
  write_users({{"Watcher", "watch"}});
  const std::string stop = app_ / "stop";
  pid_t reader = start({"read", app_.path(), password, "watcher", "WATCH", stop}, "reader.out");
  pid_t first = start({"add", app_.path(), password, "A", "50"}, "first.out");
  pid_t second = start({"add", app_.path(), password, "B", "50"}, "second.out");
  EXPECT_EQ(exit_status(first), 0);
  EXPECT_EQ(exit_status(second), 0);
  // Written only after both writers have ended, so the reader keeps checking while they work.
  app_.write("stop", "");
  EXPECT_EQ(exit_status(reader), 0);
  EXPECT_GT(std::atol(app_.read("reader.out").c_str()), 0);

  std::set<std::string> expected{"Watcher"};
  for (int i = 1; i <= 50; ++i) expected.insert({"A" + std::to_string(i), "B" + std::to_string(i)});
  std::vector<std::string> listed = users();
  // Watcher and twice 50 users make 101. The size is checked apart from the set, which would hide
  // a name listed twice.
  EXPECT_EQ(listed.size(), 101u);
  EXPECT_EQ(std::set<std::string>(listed.begin(), listed.end()), expected);
  EXPECT_EQ(user_password("B50"), "PW50");
}

TEST_F(SecurityProcesses, AWriterKilledBeforeItsRenameLeavesTheOldFileAndNoLock) {
  write_users({{"Operator1", "pw"}});
  const std::string before = operator_file();
  const std::string marker = app_ / "held";
  pid_t held = start({"hold", app_.path(), password, "Held", marker});
  // Waits for at most 3000 sleeps of 10 ms, about 30 seconds, so a peer that never gets to the
  // rename fails the test instead of hanging it.
  for (int waited = 0; !std::filesystem::exists(marker) && waited < 3000; ++waited) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  ASSERT_TRUE(std::filesystem::exists(marker));
  // The peer writes the path of its temporary file into the marker.
  const std::string leftover = app_.read("held");
  ASSERT_EQ(kill(held, SIGKILL), 0);
  // Besides checking the signal, this waits until the process is gone, and its locks with it,
  // before the lock is tried below.
  EXPECT_EQ(exit_status(held), 128 + SIGKILL);

  EXPECT_EQ(operator_file(), before);
  EXPECT_TRUE(std::filesystem::exists(leftover)) << leftover;
  int lock = ::open((app_ / "admin/.lock").c_str(), O_RDWR | O_CLOEXEC);
  ASSERT_GE(lock, 0);
  struct flock free_lock {};
  free_lock.l_type = F_WRLCK;
  // F_OFD_SETLK does not wait: it fails at once if another holder remains. The zeroed start and
  // length cover the whole file.
  EXPECT_EQ(::fcntl(lock, F_OFD_SETLK, &free_lock), 0) << "the killed writer's lock went with it";
  ::close(lock);

  EXPECT_EQ(add_user("Next", "n"), success);
  EXPECT_EQ(users(), (std::vector<std::string>{"Operator1", "Next"}));
  EXPECT_EQ(user_password("Operator1"), "PW");
}

}  // namespace
}  // namespace mgmtkit::testing
