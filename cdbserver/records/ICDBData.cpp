#include "records/ICDBData.h"

#include "records/member_frame.h"

namespace cdbserver {

CDBDataMembers::CDBDataMembers(cQorv6 &server) : Facet(*server.unknown()), server_(server) {}

// ---- Members still to come: each answers 445 until its service is built here, under the member
// frame unless its own rules say otherwise.

com::Ptr<qv::IFields> CDBDataMembers::ReturnFields(com::Ptr<qv::IRecordPath> &) { NotBuilt("ReturnFields"); }
int32_t CDBDataMembers::ReturnRowPosition(com::Ptr<qv::IRecordPath> &, com::Variant &) {
  NotBuilt("ReturnRowPosition");
}
com::Ptr<com::IDispatch> CDBDataMembers::RegisterForEvents(int32_t &) { NotBuilt("RegisterForEvents"); }
int32_t CDBDataMembers::DeleteRecord(com::Ptr<qv::IRecordPath> &, std::string &) { NotBuilt("DeleteRecord"); }
int32_t CDBDataMembers::DeleteRecords(com::Ptr<qv::IRecordPath> &, com::Variant &) { NotBuilt("DeleteRecords"); }
void CDBDataMembers::TableInfo(com::Ptr<qv::IRecordPath> &, com::Ptr<qv::IFields> &, com::Variant &, com::Variant &,
                               com::Variant &) {
  NotBuilt("TableInfo");
}
bool CDBDataMembers::TagExists(std::string &) { NotBuilt("TagExists"); }
bool CDBDataMembers::CreateTag(std::string &, std::string &, bool &, std::string &) { NotBuilt("CreateTag"); }
std::string CDBDataMembers::GetTagAttributes(std::string &, bool &) { NotBuilt("GetTagAttributes"); }
std::string CDBDataMembers::Find(com::Ptr<qv::IRecordPath> &, std::string &, std::string &, std::string &) {
  NotBuilt("Find");
}
std::string CDBDataMembers::get_Qorv() { NotBuilt("Qorv"); }
void CDBDataMembers::put_Qorv(const std::string &) { NotBuilt("Qorv"); }
com::Variant CDBDataMembers::ReturnRecordsArray(com::Ptr<qv::IRecordPath> &, int32_t &, com::Variant &, com::Variant &,
                                                com::Variant &, bool &, bool &, com::Variant &) {
  NotBuilt("ReturnRecordsArray");
}
void CDBDataMembers::AddRecord(com::Ptr<qv::IRecordPath> &, const com::Variant &, const com::Variant &, std::string &) {
  NotBuilt("AddRecord");
}
void CDBDataMembers::UpdateRecord(com::Ptr<qv::IRecordPath> &, const std::string &, const com::Variant &,
                                  std::string &) {
  NotBuilt("UpdateRecord");
}
com::Variant CDBDataMembers::ReturnRecordsAsArrays(com::Ptr<qv::IRecordPath> &, int32_t &, com::Variant &,
                                                   com::Variant &, com::Variant &, bool &, bool &, com::Variant &) {
  NotBuilt("ReturnRecordsAsArrays");
}
void CDBDataMembers::CopyRecord(com::Ptr<qv::IRecordPath> &, com::Ptr<qv::IRecordPath> &, const std::string &,
                                std::string &) {
  NotBuilt("CopyRecord");
}
com::Variant CDBDataMembers::ReturnMatchingTagsAsArray(std::string &, std::string &, com::Variant &, com::Variant &,
                                                       int32_t &) {
  NotBuilt("ReturnMatchingTagsAsArray");
}
com::Variant CDBDataMembers::ReturnTasks(com::Ptr<qv::IRecordPath> &) { NotBuilt("ReturnTasks"); }
com::Variant CDBDataMembers::ReturnTables(com::Ptr<qv::IRecordPath> &) { NotBuilt("ReturnTables"); }
com::Variant CDBDataMembers::TableDescription(com::Ptr<qv::IRecordPath> &) { NotBuilt("TableDescription"); }
com::Variant CDBDataMembers::ReturnSelectionFields(com::Ptr<qv::IRecordPath> &) { NotBuilt("ReturnSelectionFields"); }
std::string CDBDataMembers::TaskName(com::Ptr<qv::IRecordPath> &) { NotBuilt("TaskName"); }
std::string CDBDataMembers::FieldHelp(com::Ptr<qv::IRecordPath> &, std::string &) { NotBuilt("FieldHelp"); }
std::string CDBDataMembers::TableHelp(com::Ptr<qv::IRecordPath> &) { NotBuilt("TableHelp"); }
bool CDBDataMembers::RenameTag(std::string &, std::string &, std::string &) { NotBuilt("RenameTag"); }
com::Variant CDBDataMembers::FormatUpdateEArray(com::Ptr<qv::IRecordPath> &, const std::string &, int32_t &,
                                                com::Variant &) {
  NotBuilt("FormatUpdateEArray");
}

}  // namespace cdbserver
