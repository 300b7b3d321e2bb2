/*
 * Runs the C interface that tasks use against the owner's Instance class, partly inside the test
 * process and partly with helper processes. Each test has its own run-time directory, so the
 * instances it sees are those it started. A helper prints a line when it has got far enough, and
 * reading that line is how a test waits for it before going on. Scans work on a current instance
 * that first and next select and that end lets go.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <string>
#include <thread>

#include "child_process.h"
#include "kernel/qvkernel.h"
#include "kernel/runtime.h"
#include "kernel_env.h"

namespace {

using kernel::Instance;
using kernel::Post;
using kernel::TagKind;

// Answers for the current instance of the calling thread; an empty string means that the call
// failed, as it does when no instance is current.
std::string scan_name() {
    char name[260];
    return qvk_instance_name(name, sizeof name) == 0 ? name : "";
}

// The names of the running instances as 129 and 130 visit them.
std::vector<std::string> scan_all() {
    std::vector<std::string> names;
    uint32_t cursor = 0;
    // The current instance is ended before the next call, so the scan goes on from the cursor
    // alone. Any non-zero answer stops the loop, whether the scan is over or has failed.
    for (int32_t rc = qvk_first_instance(&cursor); rc == 0; rc = qvk_next_instance(&cursor)) {
        names.push_back(scan_name());
        qvk_end_instance();
    }
    return names;
}

TEST_F(KernelTest, ATaskOfAnotherProcessPostsToItsInstanceInOrder) {
    Instance instance("/apps/plant", "qvapp1", "op");
    ChildProcess task({QV_TASK_HELPER, "post", "QVAPP1"});
    // The helper prints its task id first. Text that is no number becomes 0, which the check below
    // refuses.
    int id = std::atoi(task.read_line().c_str());
    ASSERT_GT(id, 0);
    EXPECT_EQ(0, task.wait());
    std::vector<Post> expected = {{static_cast<int16_t>(id), "rxl", TagKind::status, "3"},
                                  {static_cast<int16_t>(id), "rxl", TagKind::message, "Started"}};
    EXPECT_EQ(expected, instance.posts());
    // The helper has exited, so its task is no longer listed, while its posts outlive it.
    EXPECT_TRUE(instance.tasks().empty());
}

TEST_F(KernelTest, RegistrationAnswersAnIdOrItsFailure) {
    Instance instance("/apps/plant", "qvapp1", "op");
    EXPECT_EQ(QVK_E_NO_INSTANCE, qvk_register("rxl", "Compiled Math and Logic", "nosuch", "SHARED", "op"));
    // The test process itself becomes the task, so this entry stays alive and counts in the list
    // checked further down.
    int16_t launcher = qvk_register("QvUtilityLauncher", "Quorvane Utility Launcher", "QvApp1", "SHARED", "op");
    EXPECT_GT(launcher, 0);
    const std::string long_task(32, 't'), long_descr(64, 'd'), long_domain(16, 'm'), long_user(32, 'u');
    struct Case {
        const char *task, *descr, *app, *domain, *user;
    };
    // Each case spoils one argument and leaves the others good. The tab matters because the
    // instance file puts a tab between its text fields.
    for (const Case& c :
         {Case{long_task.c_str(), "d", "qvapp1", "SHARED", "op"},
          Case{"rxl", long_descr.c_str(), "qvapp1", "SHARED", "op"},
          Case{"rxl", "d", "qvapp1", long_domain.c_str(), "op"},
          Case{"rxl", "d", "qvapp1", "SHARED", long_user.c_str()}, Case{"rxl", "d", "qvapp1", "SHARED", "tab\there"},
          Case{nullptr, "d", "qvapp1", "SHARED", "op"}}) {
        EXPECT_EQ(QVK_E_FAIL, qvk_register(c.task, c.descr, c.app, c.domain, c.user)) << (c.task ? c.task : "null");
    }
    ASSERT_TRUE(instance.refuse_registrations(-5));
    // The owner's refusal code comes back unchanged; setting it to 0 lets tasks in again.
    EXPECT_EQ(-5, qvk_register("rxl", "d", "qvapp1", "SHARED", "op"));
    EXPECT_EQ(-5, qvk_reregister("rxl", "d"));
    ASSERT_TRUE(instance.refuse_registrations(0));
    // Only the name and description are given here; the user checked below as "op" has to come
    // from the earlier registration.
    int16_t again = qvk_reregister("rxl", "Compiled Math and Logic");
    EXPECT_GT(again, 0);
    EXPECT_NE(launcher, again);
    ASSERT_EQ(2u, instance.tasks().size());
    EXPECT_EQ("rxl", instance.tasks()[1].name);
    EXPECT_EQ("op", instance.tasks()[1].user);
    EXPECT_EQ(0, qvk_leave(again));
    // The first leave took the id away, so a second one finds no such task.
    EXPECT_EQ(-1, qvk_leave(again));
}

TEST_F(KernelTest, AnUnusableRunTimeDirectoryFailsRegistration) {
    runtime_.write("file", "");
    // A regular file cannot hold the kernel's subdirectory, so the registry does not open.
    // Registration then answers the general failure, not QVK_E_NO_INSTANCE.
    setenv("QV_RUNTIME_DIR", (runtime_ / "file").c_str(), 1);
    EXPECT_EQ(QVK_E_FAIL, qvk_register("rxl", "d", "qvapp1", "SHARED", "op"));
    uint32_t cursor = 0;
    EXPECT_EQ(-1, qvk_first_instance(&cursor));
}

TEST_F(KernelTest, KernelVariablesAreReadWholeOrNotAtAll) {
    char buf[16] = "x";
    unsetenv("QVK_QVDOMAIN");
    EXPECT_EQ(0, qvk_get_var("QVDOMAIN", buf, sizeof buf));
    setenv("QVK_QVDOMAIN", "user", 1);
    EXPECT_NE(0, qvk_get_var("QVDOMAIN", buf, sizeof buf));
    EXPECT_STREQ("user", buf);
    // Sixteen characters and the ending null need 17 bytes, one more than buf has. The call then
    // empties the buffer instead of cutting the value; the 15 characters tried next fit exactly.
    setenv("QVK_QVDOMAIN", std::string(16, 'd').c_str(), 1);
    EXPECT_EQ(0, qvk_get_var("QVDOMAIN", buf, sizeof buf));
    EXPECT_STREQ("", buf);
    setenv("QVK_QVDOMAIN", std::string(15, 'd').c_str(), 1);
    EXPECT_NE(0, qvk_get_var("QVDOMAIN", buf, sizeof buf));
    // A variable that is set but empty gives the same answer as one that is not set.
    setenv("QVK_QVDOMAIN", "", 1);
    EXPECT_EQ(0, qvk_get_var("QVDOMAIN", buf, sizeof buf));
    unsetenv("QVK_QVDOMAIN");
}

TEST_F(KernelTest, AStopRequestReachesTheTask) {
    Instance instance("/apps/plant", "qvapp1", "op");
    ChildProcess task({QV_TASK_HELPER, "wait-stop", "qvapp1"});
    int16_t id = static_cast<int16_t>(std::atoi(task.read_line().c_str()));
    ASSERT_GT(id, 0);
    // The helper is the only task, so the next id belongs to nobody and the request must fail.
    EXPECT_FALSE(instance.request_stop(static_cast<int16_t>(id + 1)));
    ASSERT_TRUE(instance.request_stop(id));
    EXPECT_EQ("stop", task.read_line());
    EXPECT_EQ(0, task.wait());
}

TEST_F(KernelTest, SignallingOverseerEndsTheRunTime) {
    ChildProcess runtime({QV_RUNTIME, "/apps/plant", "qvapp1", "op"});
    ASSERT_EQ("ready", runtime.read_line());
    ChildProcess task({QV_TASK_HELPER, "post", "QVAPP1"});
    int16_t id = static_cast<int16_t>(std::atoi(task.read_line().c_str()));
    EXPECT_EQ(0, task.wait());
    EXPECT_EQ(std::vector<std::string>{"qvapp1"}, scan_all());
    uint32_t number = 0;
    // The cursor of a scan holds the instance's number, which is what instance_posts() takes.
    ASSERT_EQ(0, qvk_first_instance(&number));
    std::vector<Post> expected = {{id, "rxl", TagKind::status, "3"}, {id, "rxl", TagKind::message, "Started"}};
    EXPECT_EQ(expected, kernel::instance_posts(number));
    // The same name in another case is still the same instance, so the second run-time ends with
    // code 2 while the first goes on.
    ChildProcess second({QV_RUNTIME, "/apps/other", "QVAPP1", "op"});
    EXPECT_EQ(2, second.wait());
    ChildProcess signaller({QV_TASK_HELPER, "signal", "qvapp1", "overseer"});
    EXPECT_EQ(0, signaller.wait());
    EXPECT_EQ(0, runtime.wait(1000));
    // The run-time withdrew its instance as it ended, so neither the scan nor the posts find it
    // any more.
    EXPECT_EQ(-1, qvk_first_instance(&number));
    EXPECT_TRUE(kernel::instance_posts(number).empty());
}

TEST_F(KernelTest, SigtermEndsTheRunTime) {
    ChildProcess runtime({QV_RUNTIME, "/apps/plant", "qvapp1", "op"});
    ASSERT_EQ("ready", runtime.read_line());
    runtime.terminate();
    EXPECT_EQ(0, runtime.wait(1000));
    // Termination by signal must still withdraw the instance, not just end the process.
    EXPECT_TRUE(scan_all().empty());
}

TEST_F(KernelTest, AKilledOwnerOrTaskIsGoneAtOnce) {
    {
        ChildProcess runtime({QV_RUNTIME, "/apps/plant", "qvapp1", "op"});
        ASSERT_EQ("ready", runtime.read_line());
        runtime.kill(false);  // not reaped: a zombie has ended too
        uint32_t cursor = 0;
        // A killed process withdraws nothing, so its file is still there; the instance is hidden
        // because its owner is no longer alive.
        EXPECT_EQ(-1, qvk_first_instance(&cursor));
    }
    // The name can be used again at once, since opening the registry for writing clears away the
    // dead owner's files.
    ChildProcess again({QV_RUNTIME, "/apps/plant", "qvapp1", "op"});
    EXPECT_EQ("ready", again.read_line());
    again.terminate();
    EXPECT_EQ(0, again.wait());

    Instance instance("/apps/plant", "qvapp1", "op");
    ChildProcess task({QV_TASK_HELPER, "wait-stop", "qvapp1"});
    ASSERT_GT(std::atoi(task.read_line().c_str()), 0);
    ASSERT_EQ(1u, instance.tasks().size());
    task.kill();
    EXPECT_TRUE(instance.tasks().empty());
}

TEST_F(KernelTest, TheScanVisitsEachInstanceInNumberOrder) {
    Instance first("/apps/plant", "qvapp1", "op");
    Instance second("/apps/mill", "qvapp2", "engineer");
    // Names compare without regard to case, so this clashes with the running "qvapp2".
    EXPECT_THROW(Instance("/x", "QVAPP2", "op"), kernel::StartRefused);
    uint32_t cursor = 0;
    ASSERT_EQ(0, qvk_first_instance(&cursor));
    char dir[260];
    ASSERT_EQ(0, qvk_instance_dir(-1, dir, sizeof dir));
    EXPECT_STREQ("/apps/plant", dir);
    ASSERT_EQ(0, qvk_next_instance(&cursor));
    EXPECT_EQ("qvapp2", scan_name());
    EXPECT_EQ(-1, qvk_instance_dir(-1, dir, 10));  // "/apps/mill" and its end do not fit
    uint8_t record[QVK_INSTANCE_RECORD_SIZE];
    // Index 0 here, like -1 above, answers for the current instance, which is now the second.
    ASSERT_EQ(0, qvk_instance_record(0, record));
    // The number is stored low byte first in bytes 0 and 1, and the process id likewise in bytes 4
    // to 7: an id of 1300 would be 20, 5, 0, 0, as 20 + 5 * 256 is 1300.
    EXPECT_EQ(second.number(), record[0] | record[1] << 8u);
    EXPECT_EQ(static_cast<uint32_t>(getpid()),
              record[4] | record[5] << 8u | record[6] << 16u | static_cast<uint32_t>(record[7]) << 24u);
    EXPECT_STREQ("engineer", reinterpret_cast<const char*>(record + QVK_RECORD_USER_AT));
    EXPECT_EQ(0, qvk_end_instance());
    EXPECT_EQ(-1, qvk_next_instance(&cursor));
    // The scan has run out and the last instance was ended, so there is no current one to name.
    EXPECT_EQ(-1, qvk_instance_name(dir, sizeof dir));
}

TEST_F(KernelTest, ThreadsScanningAtOnceKeepTheirOwnCurrentInstance) {
    Instance first("/apps/plant", "qvapp1", "op");
    Instance second("/apps/mill", "qvapp2", "op");
    std::string seen_a, seen_b;
    std::thread a([&] {
        uint32_t cursor = 0;
        for (int i = 0; i < 50; ++i) {
            qvk_first_instance(&cursor);
            // Yielding between the selection and the read gives the other thread time to select
            // its own instance; a shared current instance would then show up as a wrong name.
            std::this_thread::yield();
            seen_a += scan_name() == "qvapp1" ? "" : "!";
        }
    });
    std::thread b([&] {
        uint32_t cursor = 0;
        for (int i = 0; i < 50; ++i) {
            qvk_first_instance(&cursor);
            qvk_next_instance(&cursor);
            std::this_thread::yield();
            seen_b += scan_name() == "qvapp2" ? "" : "!";
        }
    });
    a.join();
    b.join();
    // Each wrong name added one "!", so a failure shows how often it happened. The strings are
    // read only after both threads have been joined.
    EXPECT_EQ("", seen_a);
    EXPECT_EQ("", seen_b);
}

TEST_F(KernelTest, AMalformedInstanceFileHidesThatInstanceOnly) {
    Instance first("/apps/plant", "qvapp1", "op");
    Instance second("/apps/mill", "qvapp2", "op");
    const std::string path = kernel_file("instance-" + std::to_string(first.number()));
    std::ifstream in(path, std::ios::binary);
    std::string whole((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The file cut short, foreign text and an empty file must each look as if the instance were
    // not running, without disturbing its neighbour.
    for (const std::string& bad : {whole.substr(0, whole.size() - 4), std::string("garbage\n"), std::string()}) {
        std::ofstream(path, std::ios::binary | std::ios::trunc) << bad;
        EXPECT_EQ(std::vector<std::string>{"qvapp2"}, scan_all());
        EXPECT_EQ(QVK_E_NO_INSTANCE, qvk_register("rxl", "d", "qvapp1", "SHARED", "op"));
    }
    // load() passes over a malformed file without deleting it, so putting the old text back brings
    // the instance back.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << whole;
    EXPECT_EQ((std::vector<std::string>{"qvapp1", "qvapp2"}), scan_all());
}

TEST_F(KernelTest, TagWritesTakeOnlyTheTasksOwnTagsInTheirForm) {
    Instance instance("/apps/plant", "qvapp1", "op");
    int16_t id = qvk_register("rxl", "d", "qvapp1", "SHARED", "op");
    int16_t other = qvk_register("other", "d", "qvapp1", "SHARED", "op");
    QVK_TASK_INFO info, other_info;
    ASSERT_EQ(0, qvk_task_info(id, &info));
    ASSERT_EQ(0, qvk_task_info(other, &other_info));
    EXPECT_STREQ("rxl.STATUS", info.status_name);
    int16_t zero = 0;
    int32_t status = 7;
    char text[300];
    // The filler leaves an "x" right after the null of "Ready", which the case of length 7 below
    // depends on.
    std::memset(text, 'x', sizeof text);
    std::strcpy(text, "Ready");
    struct Case {
        QVK_TEXT descriptor;
        bool taken;
    };
    // The length counts the ending null, so "Ready" needs 6. Length 5 leaves the null out, and
    // length 7 ends on the filler. A capacity of 5 is below the length, and 300 is refused
    // although the buffer is that big.
    for (const Case& c : {Case{{text, 256, 6}, true}, Case{{text, 6, 6}, true}, Case{{text, 256, 5}, false},
                          Case{{text, 5, 6}, false}, Case{{text, 300, 6}, false}, Case{{text, 256, 0}, false},
                          Case{{nullptr, 256, 6}, false}, Case{{text, 256, 7}, false}}) {
        EXPECT_EQ(c.taken ? 0 : -1, qvk_write_tag(id, &info.message_tag, 1, &c.descriptor))
            << c.descriptor.capacity << " " << c.descriptor.length;
    }
    // The task's own tag is refused with a count other than 1 or without a value, and another
    // task's tag is refused even when the value is good.
    EXPECT_EQ(-1, qvk_write_tag(id, &info.status_tag, 2, &status));
    EXPECT_EQ(-1, qvk_write_tag(id, &other_info.status_tag, 1, &status));
    EXPECT_EQ(-1, qvk_write_tag(id, &info.status_tag, 1, nullptr));
    EXPECT_EQ(0, qvk_write_tag(id, &info.first_tag, 1, &zero));
    EXPECT_EQ(0, qvk_write_tag(id, &info.status_tag, 1, &status));
    // Refused writes leave no post. "Ready" appears twice because two of the descriptors above
    // were taken.
    std::vector<Post> expected = {{id, "rxl", TagKind::message, "Ready"},
                                  {id, "rxl", TagKind::message, "Ready"},
                                  {id, "rxl", TagKind::first, "0"},
                                  {id, "rxl", TagKind::status, "7"}};
    EXPECT_EQ(expected, instance.posts());
}

TEST_F(KernelTest, ASignalReachesEveryTaskOfThatName) {
    Instance instance("/apps/plant", "qvapp1", "op");
    int16_t id = qvk_register("caller", "d", "qvapp1", "SHARED", "op");
    qvk_register("worker", "d", "qvapp1", "SHARED", "op");
    EXPECT_EQ(-1, qvk_signal_task(id, "nobody"));
    // With a timeout of 0 the wait looks once and returns, so this shows that no signal was
    // pending.
    EXPECT_FALSE(instance.wait_signal("WORKER", 0));
    EXPECT_EQ(0, qvk_signal_task(id, "WORKER"));
    // The signal was sent before this wait began and is still found, because it is kept in the
    // task's entry; the wait uses it up, so the next one fails.
    EXPECT_TRUE(instance.wait_signal("worker", 0));
    EXPECT_FALSE(instance.wait_signal("worker", 0));
    // The sender must be a registered task as well, and no task has id 999.
    EXPECT_EQ(-1, qvk_signal_task(999, "worker"));
}

}  // namespace
