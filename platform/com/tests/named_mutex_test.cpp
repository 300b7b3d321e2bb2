/*
 * Checks a mutex that processes share by name: waiting, release, ownership counting and what a
 * dead owner leaves behind. A forked child plays the other process and is steered through two
 * pipes, one for commands and one for its one-letter answers. Since the parent waits for each
 * answer, the steps of the two processes follow a fixed order without sleeps.
 */
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "com/named_mutex.h"
#include "com/testing/com_environment.h"
#include "error_expect.h"

namespace {

using com::NamedMutex;
using Wait = NamedMutex::Wait;

// Another process with an object of the name, owning it once it has said so. Told 'r' it
// releases and answers; told 'x' it ends without releasing.
class Holder {
 public:
  // Returns only after the child has reported the outcome of its own wait, 'h' for held and 'a'
  // for anything else, so a test can rely on the child's state from then on.
  explicit Holder(const std::string &name) {
    int up[2], down[2];
    if (::pipe(up) != 0 || ::pipe(down) != 0) ADD_FAILURE() << "pipe";
    pid_ = ::fork();
    if (pid_ == 0) {
      ::close(up[0]);
      ::close(down[1]);
      NamedMutex mutex(name);
      char answer = mutex.wait(NamedMutex::infinite) == Wait::held ? 'h' : 'a';
      if (::write(up[1], &answer, 1) != 1) ::_exit(2);
      // The loop also ends when the parent closes its end of the pipe, which is why the child
      // closed its own copy of that end. The child leaves by _exit, so the destructor of its mutex
      // does not run and the test program does not go on in the child.
      for (char command; ::read(down[0], &command, 1) == 1;) {
        if (command == 'x') ::_exit(0);
        mutex.release();
        if (::write(up[1], "d", 1) != 1) ::_exit(2);
      }
      ::_exit(0);
    }
    ::close(up[1]);
    ::close(down[0]);
    from_ = up[0];
    to_ = down[1];
    first_answer_ = answer();
  }
  // The pipe has to be closed before the wait: the end of input is what lets a child that is still
  // running finish.
  ~Holder() {
    ::close(to_);
    ::close(from_);
    if (pid_ > 0) ::waitpid(pid_, nullptr, 0);
  }
  char first_answer() const { return first_answer_; }
  char tell(char command) {
    if (::write(to_, &command, 1) != 1) return '?';
    return command == 'x' ? end() : answer();
  }
  void kill() {
    ::kill(pid_, SIGKILL);
    end();
  }

 private:
  char answer() {
    char c = '?';
    return ::read(from_, &c, 1) == 1 ? c : '?';
  }
  char end() {
    ::waitpid(pid_, nullptr, 0);
    // Marks the child as already waited for, so that the destructor does not wait again.
    pid_ = -1;
    return 'e';
  }
  pid_t pid_ = -1;
  int from_ = -1, to_ = -1;
  char first_answer_ = '?';
};

class NamedMutexTest : public com::testing::ComTest {};

TEST_F(NamedMutexTest, ASecondProcessWaitsUntilTheFirstReleases) {
  {
    Holder first("QVRXL_qvapp1shared");
    ASSERT_EQ('h', first.first_answer());
    NamedMutex second("QVRXL_qvapp1shared");
    EXPECT_TRUE(second.already_existed());
    EXPECT_EQ(Wait::timeout, second.wait(1000));
    // The answer 'd' comes after the release, so the next wait cannot run ahead of it.
    EXPECT_EQ('d', first.tell('r'));
    EXPECT_EQ(Wait::held, second.wait(1000));
    // The owner may take the mutex again at once; two holds are then given back by two releases.
    EXPECT_EQ(Wait::held, second.wait(0));
    second.release();
    second.release();
    first.tell('x');
  }
  // With the child ended and the second object gone, the name starts afresh. The last owner had
  // released it, so the wait gives held and not abandoned.
  NamedMutex later("QVRXL_qvapp1shared");
  EXPECT_FALSE(later.already_existed());
  EXPECT_EQ(Wait::held, later.wait(0));
}

TEST_F(NamedMutexTest, AKilledOwnerLeavesItAbandonedAndHoldsNothing) {
  Holder first("{120FDA00-4859-11d4-918D-000102353ED5}");
  ASSERT_EQ('h', first.first_answer());
  first.kill();
  NamedMutex next("{120FDA00-4859-11d4-918D-000102353ED5}");
  // No object of the name is left, yet the first wait still reports that the owner died. That wait
  // also gives ownership, which the release then ends, and after it the state is plain again.
  EXPECT_FALSE(next.already_existed());
  EXPECT_EQ(Wait::abandoned, next.wait(1000));
  next.release();
  EXPECT_EQ(Wait::held, next.wait(0));
}

// Ownership belongs to the object, not to the process or thread: the second object times out
// although the same thread holds the first.
TEST_F(NamedMutexTest, ObjectsOfOneProcessAreSeparateHolders) {
  auto first = std::make_unique<NamedMutex>("guard");
  EXPECT_FALSE(first->already_existed());
  NamedMutex second("guard");
  EXPECT_TRUE(second.already_existed());
  EXPECT_EQ(Wait::held, first->wait(0));
  EXPECT_EQ(Wait::timeout, second.wait(0));
  // An object that ends while owning leaves the name abandoned, as a dead owner does.
  first.reset();
  EXPECT_EQ(Wait::abandoned, second.wait(0));
  NamedMutex other("other");
  EXPECT_FALSE(other.already_existed());
}

TEST_F(NamedMutexTest, ANameThatIsNotOneFileNameIsRefused) {
  // The explicit length 3 keeps the zero byte inside the name. 256 characters are refused, while
  // the 255 tried below are accepted.
  for (const std::string &name : {std::string(), std::string("."), std::string(".."), std::string("a/b"),
                                  std::string("../x"), std::string("a\0b", 3), std::string(256, 'n')}) {
    SCOPED_TRACE(name);
    EXPECT_COM_ERROR(5, NamedMutex mutex(name));
  }
  NamedMutex longest(std::string(255, 'n'));
  EXPECT_FALSE(longest.already_existed());
}

}  // namespace
