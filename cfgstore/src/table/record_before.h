// The current record of an engine table as the file holds it, taken before a change. The
// engine writes a changed record at the next move or unlock, also one whose write it refused
// for a reason other than a duplicate key (a full disk): putting these bytes back after a
// refused write makes that later write give the file what it had, never the row whose write
// was answered with a failure.
#pragma once

#include <vector>

namespace dbase {
struct Data4;
}

class RecordBefore {
public:
    explicit RecordBefore(dbase::Data4* data);
    // Puts the record buffer back as it was taken, deletion mark included.
    void restore() const;

private:
    dbase::Data4* data_;
    std::vector<char> bytes_;
};
