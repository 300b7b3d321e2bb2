// Catches the library's messages through its message-box handler, with the sample catalogue
// of the library loaded so that reports carry their real texts.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "msg_catalogue.h"
#include "qvcfg.h"

struct ShownMessage {
    std::string caption, message;
    int32_t style;
};

class MessageCapture : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        msg_set_base_dir(QV_SAMPLES_DIR "/install");
        msg_load_domain("qvcmlib");
    }
    void SetUp() override {
        shown().clear();
        answer() = 0;
        qvCfg_set_msgbox_handler(&record);
    }
    void TearDown() override { qvCfg_set_msgbox_handler(nullptr); }

    static std::vector<ShownMessage>& shown() {
        static std::vector<ShownMessage> messages;
        return messages;
    }
    static int32_t& answer() {
        static int32_t value = 0;
        return value;
    }
    // The messages shown, one "<caption>|<message>" each.
    static std::vector<std::string> texts() {
        std::vector<std::string> out;
        for (const ShownMessage& m : shown()) out.push_back(m.caption + "|" + m.message);
        return out;
    }

private:
    static int32_t record(const char* caption, const char* message, int32_t style) {
        shown().push_back({caption, message, style});
        return answer();
    }
};
