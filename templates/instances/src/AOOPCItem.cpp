/*
 * Hands out the item's MiscProperties under the shared interface.
 */
#include "instances/AOOPCItem.h"

namespace templatelib {

com::Ptr<qv::IAOProperties> AOOPCItem::Shared::get_MiscProperties() {
  return com::query<qv::IAOProperties>(item_.get_MiscProperties());
}

}  // namespace templatelib
