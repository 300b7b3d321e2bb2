// The lock registry's write mode around one row edit: every insert, update and delete
// announces its write before it takes any table lock, so that a tag edit's read transaction
// in another process keeps it out.
#pragma once

#include <cstdint>

class RowWriteMode {
public:
    // Takes the write mode; when the registry refuses, its text is shown under "Error".
    RowWriteMode();
    // Releases the level that was taken.
    ~RowWriteMode();
    RowWriteMode(const RowWriteMode&) = delete;
    RowWriteMode& operator=(const RowWriteMode&) = delete;

    // 0 when the write mode is held, else -16.
    int32_t status() const { return taken_ ? 0 : -16; }

private:
    bool taken_ = false;
};
