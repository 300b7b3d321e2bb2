/*
 * Drives the service calls against state and steering files in a private run-time directory, and
 * checks both the answers and the log of calls.
 */
#include <gtest/gtest.h>

#include "kernel/services.h"
#include "kernel_env.h"

namespace {

class ServicesTest : public KernelTest {};

constexpr const char* kService = "Quorvane Autostart Service";

TEST_F(ServicesTest, AServiceIsStoppedAndStartedAsItsFilesSay) {
    EXPECT_EQ(kernel::kServiceNotActive, kernel::service_verify(kService));
    EXPECT_EQ(kernel::kServiceOk, kernel::service_start(kService));
    EXPECT_EQ(kernel::kServiceOk, kernel::service_verify(kService));
    EXPECT_EQ(kernel::kServiceOk, kernel::service_stop(kService));
    EXPECT_EQ(kernel::kServiceNotActive, kernel::service_verify(kService));
    // Every call is logged in order, including the verify that found the service not running.
    EXPECT_EQ("verify\nstart\nverify\nstop\nverify\n", runtime_.read(std::string("services/") + kService + ".calls"));
}

TEST_F(ServicesTest, SteeringMakesAStopOrAStartFail) {
    // Written by hand with a carriage return to show that the line end does not matter.
    runtime_.write(std::string("services/") + kService + ".state", "running\r\n");
    runtime_.write(std::string("services/") + kService + ".steer", "stop fail\n");
    EXPECT_EQ(kernel::kServiceFailed, kernel::service_stop(kService));
    // The refused stop must have left the service running.
    EXPECT_EQ(kernel::kServiceOk, kernel::service_verify(kService));
    runtime_.write(std::string("services/") + kService + ".steer", "start fail\n");
    // The new steering text names only the start, so the stop now goes through.
    EXPECT_EQ(kernel::kServiceOk, kernel::service_stop(kService));
    EXPECT_EQ(kernel::kServiceFailed, kernel::service_start(kService));
    EXPECT_EQ(kernel::kServiceNotActive, kernel::service_verify(kService));
}

TEST_F(ServicesTest, ANameOutsideTheServicesDirectoryIsRefused) {
    // The third name would otherwise lead out of the services directory to files beside the
    // registry's lock.
    for (const char* name : {"", "..", "../kernel/lock", "a/b"}) {
        EXPECT_EQ(kernel::kServiceBadName, kernel::service_start(name)) << name;
    }
}

}  // namespace
