// The trees of templates in ClassRelationships: the folder links under the template root and the
// inner tree of each container, read as children and descendants, added to and replaced.
#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "ado/command.h"
#include "com/basic.h"
#include "model/AOObjectServer.h"
#include "model/AOObjects.h"
#include "server/pair_lists.h"
#include "templatelib/ao_constants.h"

namespace templatelib {
namespace {

// The node class of a container's own node, which a list of links names for the container.
constexpr const char *container_node_class = "NC_AO_FOLDER";

// IDs compare as the database compares them, without regard to case.
bool same_id(const std::string &a, const std::string &b) {
  // The lengths must match too, so "ab" and "ABC" differ; taking the bytes as unsigned char keeps
  // those above 0x7F within what std::tolower accepts.
  return std::ranges::equal(a, b, [](unsigned char x, unsigned char y) { return std::tolower(x) == std::tolower(y); });
}

// One row of ClassRelationships.
struct Link {
  std::string ContainerID, ParentID, ParentMember, ChildID, ChildMember;
};

// Raises the database's error, a refusal of a link that is there already too.
void insert_link(const ado::Connection &connection, const Link &link) {
  ado::Command insert(connection,
                      "INSERT INTO ClassRelationships (ContainerID, ParentID, ParentMember, ChildID, ChildMember) "
                      "VALUES (" + ado::Placeholders(5) + ")");
  // The values are bound by position, so this order has to stay that of the column list above.
  for (const std::string *value : {&link.ContainerID, &link.ParentID, &link.ParentMember, &link.ChildID,
                                   &link.ChildMember}) {
    insert.Append(com::Variant(*value));
  }
  insert.Execute();
}

}  // namespace

// Each pair of the result is a child's ID at index 1 and its member at index 2. An error ends the
// reading and leaves the pairs gathered so far, so a caller can't tell a failure from a parent
// without children.
com::Array AOObjectServer::ReturnChildIDs(const std::string &Qvapp, const std::string &Container,
                                          const std::string &ParentID, const std::string &ParentMember) {
  com::Array list = empty_pair_list(com::VarType::String);
  try {
    std::optional<ado::Connection> connection = OpenInstanceDatabase(Qvapp);
    if (!connection) return list;
    // A link without a parent member may hold NULL, which no "=" matches, so a blank member asks
    // for NULL as well. The join drops links whose child has no definition row, and supplies the
    // name to sort by.
    const bool blank_member = com::Trim(ParentMember).empty();
    ado::Recordset rows;
    rows.Open(std::string("SELECT r.ChildID, r.ChildMember FROM ClassRelationships AS r "
                          "JOIN ClassDefinitions AS d ON r.ChildID = d.ID "
                          "WHERE r.ContainerID = ? AND r.ParentID = ? AND (r.ParentMember = ?") +
                  (blank_member ? " OR r.ParentMember IS NULL)" : ")") + " ORDER BY d.ObjectName, r.ChildMember",
              *connection, ado::adOpenForwardOnly, ado::adLockReadOnly,
              {com::Variant(Container), com::Variant(ParentID), com::Variant(ParentMember)});
    for (; !rows.IsEOF(); rows.MoveNext()) {
      const ado::FieldList row = rows.Fields();
      append_pair(list, Strings->ToText(row.Item(0).Value()), Strings->ToText(row.Item(1).Value()));
    }
  } catch (const com::Error &) {
  }
  return list;
}

// Loads a template for each pair from ReturnChildIDs, in the same order. A child listed under two
// members comes back as two objects, told apart by their Member.
com::Ptr<qv::I_AOObjects> AOObjectServer::ReturnChildren(const std::string &Qvapp, const std::string &Container,
                                                         const std::string &ID, std::string &Member) {
  const com::Array children = ReturnChildIDs(Qvapp, Container, ID, Member);
  com::Ptr<AOObjects> found = com::make<AOObjects>();
  try {
    for (int32_t k = 1; k <= children.ubound(2); ++k) {
      std::string no_name;
      com::Ptr<qv::I_AOObject> child = GetAOObject(Qvapp, com::CStr(children.get({1, k})), no_name);
      if (!child) continue;
      // The member belongs to the link and not to the definition row, so GetAOObject can't fill it
      // in.
      child->put_Member(Strings->ToText(children.get({2, k})));
      found->Add(child);
    }
  } catch (const com::Error &) {
  }
  return found;
}

void AOObjectServer::AddChildObject(const std::string &Qvapp, const std::string &ContainerID,
                                    const std::string &ParentID, const std::string &ParentMember,
                                    const std::string &ChildID, const std::string &ChildMember) {
  try {
    std::optional<ado::Connection> connection = OpenInstanceDatabase(Qvapp);
    if (!connection) return;
    // The table keeps one row per link: a repeated one is refused, and that is all.
    insert_link(*connection, {ContainerID, ParentID, ParentMember, ChildID, ChildMember});
  } catch (const com::Error &) {
  }
}

// Replaces the whole inner tree of AO, or leaves the old one as it was. Each column k of the list
// holds parent ID, parent member, child ID and child member at indexes 1 to 4.
void AOObjectServer::SetChildObjects(com::Ptr<qv::I_AOObject> &AO, com::Variant &ParentChildIDList) {
  std::optional<ado::Connection> connection;
  try {
    if (!AO) return;
    connection = OpenInstanceDatabase(AO->get_Qvapp());
    if (!connection) return;
    const std::string id = AO->get_ID();
    // The old tree goes only together with the new one's arrival.
    connection->BeginTrans();
    ado::Command(*connection, "DELETE FROM ClassRelationships WHERE ContainerID = ?").Append(com::Variant(id)).Execute();
    com::Array &list = ParentChildIDList.array();
    for (int32_t k = 1; k <= list.ubound(2); ++k) {
      // Must come before text(1) is read below. For container "7", the entry ("NC_AO_FOLDER", "",
      // "42", "") is stored with ContainerID 7, ParentID 7 and ChildID 42. The caller's own list
      // is changed by this.
      if (Strings->ToText(list.get({1, k})) == container_node_class) list.set({1, k}, com::Variant(id));
      auto text = [&](int32_t i) { return Strings->ToText(list.get({i, k})); };
      try {
        insert_link(*connection, {id, text(1), text(2), text(3), text(4)});
      } catch (const com::Error &) {
        // A link listed twice is stored once and the loop goes on; any other error reaches the
        // outer handler, which brings the deleted rows back.
        if (!ado::IsUniqueKeyRefusal(*connection)) throw;
      }
    }
    connection->CommitTrans();
  } catch (const com::Error &) {
    try {
      if (connection) connection->RollbackTrans();
    } catch (const com::Error &) {
    }
  }
}

// For a container, the first pair of the result is AO itself unless the walk fails, since the walk
// appends a node before its children. A template that is no container gives an empty list, and a
// null AO raises an error.
com::Variant AOObjectServer::ReturnDescendentIDs(com::Ptr<qv::I_AOObject> &AO, bool &ContainersOnly,
                                                 com::Variant &IDs) {
  if (IDs.is_missing()) IDs = com::Variant(empty_pair_list(com::VarType::Variant));
  com::Variant list(empty_pair_list(com::VarType::Variant));
  if (!AO) com::raise(com::err::object_not_set);
  if (!AO->IsContainer()) return list;
  std::vector<std::string> ancestors;
  return CollectDescendentIDs(AO, AO->get_ID(), ContainersOnly, list, ancestors);
}

// Walks depth first. C is the container whose tree holds the links of T; it is passed by value, so
// a change made for one branch doesn't reach its siblings.
com::Variant &AOObjectServer::CollectDescendentIDs(const com::Ptr<qv::I_AOObject> &T, std::string C, bool &F,
                                                   com::Variant &L, std::vector<std::string> &ancestors) {
  const bool container = T->IsContainer();
  const std::string id = T->get_ID();
  std::string member = T->get_Member();
  // F only limits what is listed: the walk still goes through plain templates, so containers below
  // them are found.
  if (!F || container) append_pair(L.array(), com::Variant(id), com::Variant(member));
  // A container's children lie in its own tree. With container D and plain template B both in
  // container A, D's children are read under ContainerID D and B's under A.
  if (container) C = id;
  ancestors.push_back(id);
  com::Ptr<qv::I_AOObjects> children = ReturnChildren(T->get_Qvapp(), C, id, member);
  for (int32_t i = 1; i <= children->get_Count(); ++i) {
    com::Ptr<qv::I_AOObject> child = children->get_Item(com::Variant(i));
    const std::string child_id = child->get_ID();
    // Only the current path is checked. In A, B, A the second A is skipped, which ends the
    // recursion, while a template in two separate branches is listed in both.
    if (std::ranges::any_of(ancestors, [&](const std::string &a) { return same_id(a, child_id); })) continue;
    CollectDescendentIDs(child, C, F, L, ancestors);
  }
  ancestors.pop_back();
  return L;
}

// A template counts as used when it is a child in any container but the template root, whose links
// are mere folder placement. ObjectName matters only when ObjectID is empty.
bool AOObjectServer::AOObjectUsed(const std::string &Qvapp, const std::string &ObjectID,
                                  const std::string &ObjectName) {
  std::optional<ado::Connection> connection = OpenInstanceDatabase(Qvapp);
  // Raised rather than answered with false, which DeleteObject would take as leave to delete; it
  // turns the error into a refusal.
  if (!connection) com::raise(com::err::object_not_set);
  ado::Recordset rows;
  if (!ObjectID.empty()) {
    rows.Open("SELECT ChildID FROM ClassRelationships WHERE ChildID = ? AND ContainerID <> ? LIMIT 1", *connection,
              ado::adOpenForwardOnly, ado::adLockReadOnly, {com::Variant(ObjectID), com::Variant(template_root)});
  } else {
    rows.Open("SELECT d.ObjectName, r.ChildID FROM ClassDefinitions AS d JOIN ClassRelationships AS r "
              "ON d.ID = r.ChildID WHERE d.ObjectName = ? AND r.ContainerID <> ? LIMIT 1",
              *connection, ado::adOpenForwardOnly, ado::adLockReadOnly,
              {com::Variant(ObjectName), com::Variant(template_root)});
  }
  const bool used = !rows.IsEOF();
  rows.Close();
  return used;
}

}  // namespace templatelib
