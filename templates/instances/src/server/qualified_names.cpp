// Qualified names of instantiated objects: the base names from the top level down, each level
// with its instance as "Name(number)" or "Name.key". A name is looked up level by level below
// the instance of the level above, and an object's name is written in one of three forms.
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "ado/recordset.h"
#include "com/array.h"
#include "com/basic.h"
#include "com/error.h"
#include "instances/AOIObject.h"
#include "model/AOObjectServer.h"
#include "templatelib/ao_constants.h"

namespace templatelib {
namespace {

// Copies the one-based split into a zero-based vector. "Pump(3).Valve.A7" gives "Pump(3)", "Valve"
// and "A7": an array-form level takes one part, while a name and its key take two, so the callers
// have to pair the parts up themselves.
std::vector<std::string> parts_of(qv::IStringProcessing &strings, const std::string &name) {
  const com::Variant split = strings.Split(name, com::Variant("."));
  std::vector<std::string> parts;
  for (int32_t i = 1; i <= split.array().ubound(); ++i) parts.push_back(com::CStr(split.array().get({i})));
  return parts;
}

// The instance number an array-form level names, when its text is a whole number.
std::optional<int32_t> whole_number(const std::string &text) {
  // Nine digits at most keep the value within int32_t, so stoi cannot overflow. A sign, a blank or
  // an empty text gives no number, and the lookup of the next level is then not narrowed.
  if (text.empty() || text.size() > 9 || text.find_first_not_of("0123456789") != std::string::npos) return std::nullopt;
  return std::stoi(text);
}

// The query's parameters, with the parent instance's number as a further condition when known.
std::string narrowed(std::string query, const std::optional<int32_t> &ParentNumber, std::vector<com::Variant> &values) {
  // The condition goes at the end of the query and its value at the end of the list, since the
  // parameters are matched by position. Callers therefore pass a query that ends in its WHERE
  // clause and values already filled for the marks before it.
  if (ParentNumber) {
    query += " AND InstanceRelationships.ParentInstanceNumber = ?";
    values.push_back(com::Variant(*ParentNumber));
  }
  return query;
}

}  // namespace

// Gives a two-row array with one column per level: the base name in row 1, the number or key as
// text in row 2. "Pump(3).Valve.A7" becomes (Pump, 3) and (Valve, A7). No database is read, so the
// levels need not exist.
com::Variant AOObjectServer::SplitQualifiedName(const std::string &Name) {
  const std::vector<std::string> parts = parts_of(*Strings, Name);
  std::vector<std::pair<std::string, std::string>> levels;
  for (size_t i = 0; i < parts.size(); ++i) {
    const std::string &part = parts[i];
    const size_t open = part.find('(');
    if (open != std::string::npos) {
      const size_t close = part.find(')');
      // A level without a closing bracket, or with one before the opening bracket, is an error
      // here, whereas InstanceIDFromQualifiedObjectName takes the rest of such a text as the
      // instance.
      if (close == std::string::npos || close < open) com::raise(com::err::invalid_call, "AOObjectServer:SplitQualifiedName");
      levels.emplace_back(part.substr(0, open), part.substr(open + 1, close - open - 1));
    } else {
      // Steps onto the key, so that the loop does not take it for the next level's name. A last
      // name without a key gets an empty text.
      ++i;
      levels.emplace_back(part, i < parts.size() ? parts[i] : std::string());
    }
  }
  // The bounds start at 0 but the filling starts at 1; row 0 and column 0 stay unset, and a reader
  // should start at 1 too.
  com::Array split(com::VarType::Variant, {{0, 2}, {0, static_cast<int32_t>(levels.size())}});
  for (int32_t c = 1; c <= static_cast<int32_t>(levels.size()); ++c) {
    split.set({1, c}, com::Variant(levels[c - 1].first));
    split.set({2, c}, com::Variant(levels[c - 1].second));
  }
  return com::Variant(std::move(split));
}

// Returns the ID of the last level's object, not of one of its instances. For "Pump(3).Valve.A7"
// it finds Pump below the root, then Valve below Pump's ID with parent number 3; A7 is passed
// over.
std::string AOObjectServer::InstanceIDFromQualifiedObjectName(const std::string &Qvapp, const std::string &ObjectName) {
  const std::vector<std::string> parts = parts_of(*Strings, ObjectName);
  std::string current(instances_root);
  // The instance of the level above, which narrows the lookup of the level below it.
  std::optional<int32_t> parent_number;
  for (size_t i = 0; i < parts.size(); ++i) {
    const std::string &part = parts[i];
    const size_t open = part.find('(');
    if (open != std::string::npos) {
      current = FindChildInstanceID(Qvapp, part.substr(0, open), current, parent_number);
      const size_t close = part.find(')', open);
      // Set only after the lookup above, which still needs the number of the level before; this
      // one applies to the level below.
      parent_number = whole_number(part.substr(open + 1, close == std::string::npos ? std::string::npos : close - open - 1));
    } else if (i + 2 < parts.size()) {
      // At least one more part follows the key, so a further level hangs below this instance.
      // Relationships are stored by instance number, hence the key is turned into its number
      // first.
      ++i;
      std::string child;
      int32_t number = 0;
      FindChildInstanceNumber(Qvapp, part, parts[i], current, parent_number, child, number);
      current = child;
      parent_number = number;
    } else {
      // The last level's instance, a key or nothing, never enters the lookup.
      current = FindChildInstanceID(Qvapp, part, current, parent_number);
      ++i;
    }
  }
  return current;
}

// Finds the object with this base name directly below the parent. Without a database or a matching
// row the ID is empty; if several rows match, the first one returned counts.
std::string AOObjectServer::FindChildInstanceID(const std::string &Qvapp, const std::string &Name,
                                                const std::string &ParentID, const std::optional<int32_t> &ParentNumber) {
  std::optional<ado::Connection> connection = OpenInstanceDatabase(Qvapp);
  if (!connection) return "";
  std::vector<com::Variant> values{com::Variant(ParentID), com::Variant(Name)};
  const std::string query = narrowed(
      "SELECT InstanceDefinitions.InstanceID FROM InstanceDefinitions INNER JOIN InstanceRelationships "
      "ON InstanceDefinitions.InstanceID = InstanceRelationships.ChildInstanceID "
      "WHERE InstanceRelationships.ParentInstanceID = ? AND InstanceDefinitions.BaseObjectName = ?",
      ParentNumber, values);
  ado::Recordset found;
  found.Open(query, *connection, ado::adOpenForwardOnly, ado::adLockReadOnly, values);
  const std::string id = found.IsEOF() ? "" : Strings->ToText(found.Fields().Item(0).Value());
  found.Close();
  return id;
}

void AOObjectServer::FindChildInstanceNumber(const std::string &Qvapp, const std::string &Name, const std::string &Key,
                                             const std::string &ParentID, const std::optional<int32_t> &ParentNumber,
                                             std::string &InstanceID, int32_t &InstanceNumber) {
  // Cleared before anything can return early, so that a caller sees an empty ID and number 0 when
  // nothing is found.
  InstanceID.clear();
  InstanceNumber = 0;
  std::optional<ado::Connection> connection = OpenInstanceDatabase(Qvapp);
  if (!connection) return;
  // In the order of the query's marks: parent, base name, key; narrowed adds the parent's number
  // after them.
  std::vector<com::Variant> values{com::Variant(ParentID), com::Variant(Name), com::Variant(Key)};
  const std::string query = narrowed(
      "SELECT InstanceDetails.InstanceNumber, InstanceDetails.InstanceID FROM (InstanceDefinitions "
      "INNER JOIN InstanceRelationships ON InstanceDefinitions.InstanceID = InstanceRelationships.ChildInstanceID) "
      "INNER JOIN InstanceDetails ON InstanceDefinitions.InstanceID = InstanceDetails.InstanceID "
      "WHERE InstanceRelationships.ParentInstanceID = ? AND InstanceDefinitions.BaseObjectName = ? "
      "AND InstanceDetails.InstanceKey = ?",
      ParentNumber, values);
  ado::Recordset found;
  found.Open(query, *connection, ado::adOpenForwardOnly, ado::adLockReadOnly, values);
  if (!found.IsEOF()) {
    InstanceNumber = com::CLng(found.Fields().Item(0).Value());
    InstanceID = Strings->ToText(found.Fields().Item(1).Value());
  }
  found.Close();
}

// Builds the object's own level first, then climbs the relationships to the root. In array form,
// instance 2 of Valve below instance 3 of Pump starts as "Valve(2)" and becomes
// "Pump(3).Valve(2)". A missing InstanceNumber leaves the last level bare; an unknown NameSyntax
// gives an empty name.
std::string AOObjectServer::QualifiedObjectNameFromInstanceID(const std::string &Qvapp, const std::string &InstanceID,
                                                              int32_t NameSyntax, const com::Variant &InstanceNumber) {
  std::optional<ado::Connection> connection = OpenInstanceDatabase(Qvapp);
  if (!connection) return "";
  const bool numbered = !InstanceNumber.is_missing();
  std::string name;
  if (NameSyntax == qv::AOINInstanceID) {
    name = numbered ? InstanceID + "(" + com::CStr(InstanceNumber) + ")" : InstanceID;
  } else if (NameSyntax == qv::AOINInstanceName || NameSyntax == qv::AOINInstanceArray) {
    // Only the name form with a number needs a key, so only then are the object's instances asked
    // for; the array form writes the number as given.
    const bool keyed = numbered && NameSyntax == qv::AOINInstanceName;
    bool instance_data = keyed, variable_data = false, opc_data = false;
    const com::Ptr<qv::I_IObject> found =
        GetIObject(Qvapp, InstanceID, "", "", 0, instance_data, variable_data, opc_data);
    if (!found) return "";
    name = found->get_InstanceBaseName();
    if (keyed) {
      const com::Ptr<qv::I_Instance> instance = found->get_Instances()->get_ItemByIndex(InstanceNumber);
      name = instance ? name + "." + instance->get_InstanceKey() : "";
    } else if (numbered) {
      name += "(" + com::CStr(InstanceNumber) + ")";
    }
  }
  // Up from the object, each ancestor's level put in front.
  for (std::string current = InstanceID;;) {
    ado::Recordset up;
    up.Open("SELECT InstanceRelationships.ChildInstanceID, InstanceRelationships.ParentInstanceID, "
            "InstanceRelationships.ParentInstanceNumber, InstanceDefinitions.BaseObjectName FROM InstanceRelationships "
            "INNER JOIN InstanceDefinitions ON InstanceRelationships.ParentInstanceID = InstanceDefinitions.InstanceID "
            "WHERE InstanceRelationships.ChildInstanceID = ?",
            *connection, ado::adOpenForwardOnly, ado::adLockReadOnly, {com::Variant(current)});
    // An object with no parent row ends the climb just as the root does, with the name built so
    // far.
    if (up.IsEOF()) break;
    const std::string parent = Strings->ToText(up.Fields().Item(1).Value());
    // The child's relationship row says which instance of the parent it belongs to, so the
    // ancestors' numbers come from here and not from InstanceNumber.
    const int32_t number = com::CLng(up.Fields().Item(2).Value());
    const std::string base_name = Strings->ToText(up.Fields().Item(3).Value());
    up.Close();
    // The root is no level of a name, so the climb stops before it is put in front.
    if (parent == instances_root) break;
    current = parent;
    if (NameSyntax == qv::AOINInstanceName) {
      ado::Recordset key;
      key.Open("SELECT InstanceDefinitions.InstanceID, InstanceDetails.InstanceNumber, InstanceDetails.InstanceKey "
               "FROM InstanceDefinitions INNER JOIN InstanceDetails ON InstanceDefinitions.InstanceID = "
               "InstanceDetails.InstanceID WHERE InstanceDefinitions.InstanceID = ? AND InstanceDetails.InstanceNumber = ?",
               *connection, ado::adOpenForwardOnly, ado::adLockReadOnly, {com::Variant(parent), com::Variant(number)});
      // The relationship holds only the number, so the name form needs this second query for the
      // key. Without a matching row the key is empty, but its period is still written.
      const std::string instance_key = key.IsEOF() ? "" : Strings->ToText(key.Fields().Item(2).Value());
      key.Close();
      name = base_name + "." + instance_key + "." + name;
    } else if (NameSyntax == qv::AOINInstanceID) {
      name = parent + "(" + std::to_string(number) + ")." + name;
    } else if (NameSyntax == qv::AOINInstanceArray) {
      name = base_name + "(" + std::to_string(number) + ")." + name;
    }
  }
  return name;
}

}  // namespace templatelib
