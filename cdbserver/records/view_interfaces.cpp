// The view interfaces, the block interface and the generated records' interface that the server object answers a query for, each
// carried by its part.
#include "sessions/cQorv6.h"

namespace cdbserver {

com::IUnknown *cQorv6::find_interface(const com::Guid &wanted) {
  if (wanted == qv::ICDBData::iid) return static_cast<qv::ICDBData *>(&CDBData);
  if (wanted == qv::IQorvForm::iid) return static_cast<qv::IQorvForm *>(&QorvForm);
  if (wanted == qv::IQorvGrid::iid) return static_cast<qv::IQorvGrid *>(&QorvGrid);
  if (wanted == qv::IQorvTree::iid) return static_cast<qv::IQorvTree *>(&QorvTree);
  if (wanted == qv::ICdbBlockWrite::iid) return static_cast<qv::ICdbBlockWrite *>(&CdbBlockWrite);
  if (wanted == qv::IAppObjWrite::iid) return static_cast<qv::IAppObjWrite *>(&AppObjWrite);
  return nullptr;
}

}  // namespace cdbserver
