/*
 * Assigns dispatch ids to string lookups; both tables begin at 0x60030000 because ids are separate
 * per interface.
 */
#include "interfaces/resource_store.h"

namespace qv {

QV_COM_TABLE(IResourceStrings, QV_COM_METHOD(IResourceStrings, getresourcestring, 0x60030000))

QV_COM_TABLE(IResourceStore,
             QV_COM_METHOD(IResourceStore, GetModuleString, 0x60030000),
             QV_COM_METHOD(IResourceStore, GetGlobalString, 0x60030001))

}  // namespace qv
