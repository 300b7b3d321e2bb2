/*
 * Runs a tag's reference lookup and then the row lookup that takes its result on one server
 * object, kept as long as the wrapper, and closes the session after each run.
 */
#include "reference_lookups.h"

#include "com/array.h"
#include "com/basic.h"
#include "sessions/cQorv6.h"

struct ReferenceLookups::Server {
    com::Ptr<cdbserver::cQorv6> object = com::make<cdbserver::cQorv6>();
};

ReferenceLookups::ReferenceLookups(const std::string& install) : server_(std::make_unique<Server>()) {
    server_->object->put_Qorv(install);
}

// Defaulted here, where Server is complete, since unique_ptr needs the whole type to delete it.
ReferenceLookups::~ReferenceLookups() = default;

int ReferenceLookups::run(const std::string& application, const std::string& tag) {
    std::string qvapp = application;
    com::Variant references = server_->object->LookupTagReferences(qvapp, tag);
    com::Variant rows;
    server_->object->LookupRowIDs(qvapp, references, rows);
    server_->object->CloseSession();
    return references.array().ubound(2);
}
