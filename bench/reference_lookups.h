// The server's own lookups before a tag rename, in this process: the cross references of a tag
// and, for each, its row's identifier, values and view paths.
#pragma once

#include <memory>
#include <string>

class ReferenceLookups {
public:
    explicit ReferenceLookups(const std::string& install);
    ~ReferenceLookups();
    ReferenceLookups(const ReferenceLookups&) = delete;
    ReferenceLookups& operator=(const ReferenceLookups&) = delete;

    // The number of references found, each with its row.
    int run(const std::string& application, const std::string& tag);

private:
    struct Server;
    std::unique_ptr<Server> server_;
};
