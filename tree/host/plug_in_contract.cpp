// The tree's answers to the workbench as one of its plug-ins.
#include "QorvTree.h"

namespace qorvtree {

// The tree may always be unloaded, and never takes part in synchronisation.
void QorvTree::QueryUnload(int32_t &cancel, int32_t) { cancel = 0; }
void QorvTree::QuerySynchronize(int32_t &cancel, const std::string &, int32_t) { cancel = 1; }

}  // namespace qorvtree
