// The database server class QorvCDBServer.cQorv6: its default interface _cQorv6 and its event
// interface __cQorv6 (cQorv6Events here: a C++ name may not hold "__").
#pragma once

#include <string>

#include "com/member_table.h"

namespace qv {

// Dispatch ids of the default interface, in its order: RetrieveKeys 0x60030000 and
// ReturnNeededSelectionFields 0x60030003 join with the key lists and the table opening, and
// RenameTag 0x60030005 with the tag rename.
class _cQorv6 : public com::IDispatch {
 public:
  QV_COM_INTERFACE("{D3FA1E6B-414C-497A-ADB3-BFC258FA2873}")
  // The entries of a key file of the installation by its name, as one list ("" when it cannot
  // be read).
  virtual std::string RetrieveKeys(const std::string &key_file) = 0;
  // The installation directory the sessions are opened with.
  virtual std::string get_Qorv() = 0;
  virtual void put_Qorv(const std::string &directory) = 0;
  // The table-access control itself, for clients that call it by member name.
  virtual com::Ptr<com::IDispatch> get_SessionHandle() = 0;
  // Joins a backward and a forward record array (0 To 3, 0 To n) into one in table order;
  // both arguments come back as empty record arrays.
  virtual com::Variant MergeRecords(com::Variant &records, com::Variant &records2) = 0;
  // The select-field names that the related tables of an open table need, as one list.
  virtual std::string ReturnNeededSelectionFields(int32_t &cfgcdbp) = 0;
  // Renames a tag of the application qvapp and announces every row that names it; True when
  // renamed. The object holds no session afterwards, whatever happened.
  virtual bool RenameTag(std::string &qvapp, std::string &source_tag_name, std::string &dest_tag_name) = 0;
};

class cQorv6Events : public com::IDispatch {
 public:
  QV_COM_INTERFACE("{C2D47E13-81A7-4E63-8F9B-8CB0F25067CD}")
  // Progress of a deep copy.
  virtual void ProvideFeedback(const std::string &description, float max, float min, float current) = 0;
};

}  // namespace qv
