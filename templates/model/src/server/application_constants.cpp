// Application constants: variables of the constant kind and application scope, whose one value
// for the whole application is kept in their own row.
#include <string>

#include "model/AOObjectServer.h"
#include "model/AOTVariable.h"
#include "server/variable_rows.h"

namespace templatelib {

com::Ptr<qv::I_AOTVariables> AOObjectServer::ReturnApplicationConstants(const std::string &Qvapp) {
  com::Variant no_parent = com::Variant::missing();
  // A missing parent asks for the application's variables without naming a template; the loop then
  // takes out what is not an application constant.
  com::Ptr<qv::I_AOTVariables> list = ReturnTVariables(Qvapp, no_parent);
  // Runs from the last position to the first because Remove moves later items down. Going upwards,
  // removing position 2 would bring the old third item to 2 while the loop went on to 3, and that
  // item would not be tested.
  for (int32_t position = list->get_Count(); position >= 1; --position) {
    try {
      com::Ptr<qv::I_AOTVariable> variable = list->get_Item(com::Variant(position));
      if (!IsApplicationConstant(*variable)) list->Remove(com::Variant(position));
    } catch (const com::Error &) {
    }
  }
  return list;
}

// Storing and announcing have separate handlers. A failed store gives null, but once the row is
// written a failed announcement still returns TV, because the value has changed.
com::Ptr<qv::I_AOTVariable> AOObjectServer::SetApplicationConstantValue(const com::Ptr<qv::I_AOTVariable> &TV,
                                                                        const std::string &Qvapp) {
  try {
    std::optional<ado::Connection> connection = OpenInstanceDatabase(Qvapp);
    if (!connection || !TV) return nullptr;
    store_variable_row(*connection,
                       {TV->get_ID(), TV->get_Name(), TV->get_Value(), TV->get_DataSource()->get_TextForm(),
                        TV->get_Presentation()->get_TextForm(), TV->get_Description()},
                       false);
  } catch (const com::Error &) {
    // A value that was not stored is not announced.
    return nullptr;
  }
  try {
    // Set before the event, so that listeners can tell from the variable which application it
    // belongs to.
    TV->put_Qvapp(Qvapp);
    Announce(qv::AO_TVAR_UPDATED, com::Variant(com::Ptr<com::IDispatch>(TV)));
  } catch (const com::Error &) {
  }
  return TV;
}

// The stored row comes first, then the value TV already carries, then empty text. With "12" in the
// row and "10" in TV the result is "12"; with no row, a null in it or a failed read it is "10";
// without a database or a TV it is empty.
std::string AOObjectServer::GetApplicationConstantValue(const com::Ptr<qv::I_AOTVariable> &TV,
                                                        const std::string &Qvapp) {
  try {
    std::optional<ado::Connection> connection = OpenInstanceDatabase(Qvapp);
    if (!connection || !TV) return "";
    try {
      ado::Recordset rows;
      rows.Open("SELECT TVariableValue FROM ClassTVariableDefinitions WHERE ID = ?", *connection,
                ado::adOpenForwardOnly, ado::adLockReadOnly, {com::Variant(TV->get_ID())});
      if (!rows.IsEOF()) {
        const com::Variant value = rows.Fields().Item(0).Value();
        if (!value.is_null()) return com::CStr(value);
      }
    } catch (const com::Error &) {
    }
    return TV->get_Value();
  } catch (const com::Error &) {
    return "";
  }
}

// TV must not be null when Qvapp is given, as it is dereferenced. With an empty Qvapp, or for a
// variable that is no application constant, the value stays untouched.
void AOObjectServer::TakeConstantValue(const com::Ptr<qv::I_AOTVariable> &TV, const std::string &Qvapp) {
  if (!Qvapp.empty() && IsApplicationConstant(*TV)) TV->put_Value(GetApplicationConstantValue(TV, Qvapp));
}

}  // namespace templatelib
