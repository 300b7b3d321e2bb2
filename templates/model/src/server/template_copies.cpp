// Copies of templates, within an application or into another: the template with its settings,
// kind properties, variables and property page, and a container with copies of its whole inner
// tree, the links pointing to the copies. Nothing runs in a transaction: a failure leaves what
// was copied before it.
#include <algorithm>
#include <string>

#include "com/basic.h"
#include "model/AOObject.h"
#include "model/AOObjectServer.h"
#include "model/AOTVariables.h"
#include "server/pair_lists.h"

namespace templatelib {
namespace {

bool same_text(const std::string &a, const std::string &b) { return com::StrComp(a, b, com::Compare::text) == 0; }

// The copy's ID of old in an ID map; "" when the map has none.
std::string mapped_id(qv::IStringProcessing &strings, const com::Variant &map, const std::string &old) {
  const int32_t k = strings.FindInRow(map, 1, old);
  return k > 0 ? strings.ToText(map.array().get({2, k})) : "";
}

// The copy's ID of a container whose copy is under way; "" when it is none of them.
std::string copy_under_way(const AOObjectServer::TemplateCopy &copy, const std::string &id) {
  const auto found = std::ranges::find_if(copy.ContainersUnderWay, [&](const auto &c) { return same_text(c.first, id); });
  return found == copy.ContainersUnderWay.end() ? "" : found->second;
}

// Marks an occurrence walked; false when it was already.
bool first_walk(AOObjectServer::InnerTreeCopy &tree, const std::string &id, const std::string &member) {
  const auto seen = [&](const auto &w) { return same_text(w.first, id) && w.second == member; };
  if (std::ranges::any_of(tree.Walked, seen)) return false;
  tree.Walked.emplace_back(id, member);
  return true;
}

}  // namespace

com::Ptr<qv::I_AOObject> AOObjectServer::CopyApplicationObject(const std::string &SourceQvapp,
                                                               const std::string &AOID, const std::string &AOName,
                                                               const std::string &DestinationName,
                                                               const std::string &DestinationQvapp) {
  TemplateCopy copy{com::make<AOTVariables>(), {}};
  com::Ptr<qv::I_AOObject> made = CopyObject(copy, SourceQvapp, AOID, AOName, DestinationName, DestinationQvapp);
  if (!DestinationQvapp.empty() && DestinationQvapp != SourceQvapp) {
    // The copies use these under their source names, which another variable has here.
    for (int32_t i = 1; i <= copy.Clashes->get_Count(); ++i) {
      com::Ptr<qv::I_AOTVariable> clash = copy.Clashes->get_Item(com::Variant(i));
      RenameTemplateVariable(DestinationQvapp, clash->get_ID(), ReturnCopyName(DestinationQvapp, clash, nullptr));
    }
  }
  return made;
}

com::Ptr<qv::I_AOObject> AOObjectServer::CopyObject(TemplateCopy &L, const std::string &S, const std::string &ID,
                                                    const std::string &Name, const std::string &N, std::string D) {
  const bool by_id = !com::Trim(ID).empty();
  std::string name = Name;
  com::Ptr<qv::I_AOObject> source = GetAOObject(S, by_id ? ID : "", name);
  if (D.empty()) D = S;
  if (!source) return nullptr;
  const std::string source_page = PropertyPagePath(source->get_Qvapp(), source, "");

  std::string copy_name = N;
  if (!com::Trim(copy_name).empty()) {
    std::string taken = copy_name;
    if (GetAOObject(D, "", taken)) copy_name.clear();
  }
  if (com::Trim(copy_name).empty()) copy_name = ReturnCopyName(D, nullptr, source);
  if (com::Trim(copy_name).empty()) return nullptr;

  std::string instance_description = source->get_InstanceDescription();
  com::Ptr<qv::I_AOObject> copy =
      Create(D, copy_name, source->get_Description(), com::Variant(source->get_ObjectType()),
             com::Variant(source->get_DefaultInstances()), copy_name, instance_description, source->get_InstanceKey(),
             source->get_InstanceDisableFlagField(), source->get_GroupDescription(), source->get_DisableVariable(),
             source->get_DisableValue(), source->get_IAddressOffset(), com::Variant(source->get_IAddressMultiplier()));
  if (!copy) return nullptr;
  const com::Ptr<qv::I_AOProperties> source_properties = source->get_Properties();
  for (int32_t i = 1; i <= source_properties->get_Count(); ++i) {
    const com::Ptr<qv::I_AOProperty> property = source_properties->get_Item(com::Variant(i));
    copy->get_Properties()->get_Item(com::Variant(property->get_Name()))->put_Value(property->get_Value());
  }

  const bool other_application = !same_text(D, S);
  const com::Ptr<qv::I_AOTVariables> variables = source->get_Variables();
  for (int32_t i = 1; i <= variables->get_Count(); ++i) {
    const com::Ptr<qv::I_AOTVariable> variable = variables->get_Item(com::Variant(i));
    copy->get_Variables()->Add(variable->get_Name(), com::Variant(variable->get_ID()),
                               com::Variant(variable->get_Value()), variable->get_DataSource(),
                               variable->get_Presentation(), variable->get_Description());
    if (!other_application) continue;  // the copy uses the source's own variables
    const com::Ptr<qv::I_AOTVariable> namesake = FindTVariable(D, "", variable->get_Name());
    if (namesake && !same_text(namesake->get_ID(), variable->get_ID())) L.Clashes->AddVariable(variable);
    // A template whose variable is not there would refer to nothing.
    if (!AddTVariableToDatabase(D, variable->get_ID(), variable->get_Name(), variable->get_Value(),
                                variable->get_DataSource()->get_TextForm(),
                                variable->get_Presentation()->get_TextForm(), variable->get_Description())) {
      return nullptr;
    }
  }

  // The copy as stored and read back; one that could not be stored is no copy.
  copy = UpdateObject(copy);
  if (!copy) return nullptr;

  try {
    // The copy's page lies under its own name, which came from the caller: a name that is no
    // plain file name gets no page, so nothing outside the page directory is written.
    const std::string copy_page = PropertyPagePath(copy->get_Qvapp(), copy, "");
    if (!copy_page.empty() && Files->FileExists(source_page)) {
      Files->CopyFile(source_page, copy_page);
      if (auto *object = dynamic_cast<AOObject *>(copy.get())) object->SetHTMLPropertyPage(copy_page);
    }
  } catch (const com::Error &) {
  }

  if (copy->IsContainer()) {
    const std::string source_id = source->get_ID();
    InnerTreeCopy tree{com::Variant(empty_pair_list(com::VarType::Variant)), {{source_id, source->get_Member()}}};
    L.ContainersUnderWay.emplace_back(source_id, copy->get_ID());
    CopyChildObjects(L, S, source, D, source_id, tree);
    L.ContainersUnderWay.pop_back();
    append_pair(tree.IDMap.array(), com::Variant(source_id), com::Variant(copy->get_ID()));
    CopyClassRelationships(S, source_id, D, copy->get_ID(), tree.IDMap);
  }
  return copy;
}

void AOObjectServer::CopyChildObjects(TemplateCopy &L, const std::string &S, const com::Ptr<qv::I_AOObject> &T,
                                      const std::string &D, const std::string &C, InnerTreeCopy &M) {
  if (!OpenInstanceDatabase(S) || !OpenInstanceDatabase(D.empty() ? S : D)) return;
  std::string member = T->get_Member();
  const com::Ptr<qv::I_AOObjects> children = ReturnChildren(S, C, T->get_ID(), member);
  for (int32_t i = 1; i <= children->get_Count(); ++i) {
    const com::Ptr<qv::I_AOObject> child = children->get_Item(com::Variant(i));
    const std::string id = child->get_ID();
    // A template used more than once in the tree gets one copy, which all its links point to.
    if (!same_text(id, C) && mapped_id(*Strings, M.IDMap, id).empty()) {
      std::string copy_id = copy_under_way(L, id);
      if (copy_id.empty()) {
        if (com::Ptr<qv::I_AOObject> copy = CopyObject(L, S, id, "", "", D)) copy_id = copy->get_ID();
      }
      if (!copy_id.empty()) append_pair(M.IDMap.array(), com::Variant(id), com::Variant(copy_id));
    }
    if (first_walk(M, id, child->get_Member())) CopyChildObjects(L, S, child, D, C, M);
  }
}

void AOObjectServer::CopyClassRelationships(const std::string &S, const std::string &SC, std::string D,
                                            const std::string &DC, const com::Variant &M) {
  struct Link {
    std::string ParentID, ParentMember, ChildID, ChildMember;
  };
  std::vector<Link> links;
  try {
    std::optional<ado::Connection> source = OpenInstanceDatabase(S);
    if (D.empty()) D = S;
    if (!source || !OpenInstanceDatabase(D)) return;
    ado::Recordset rows;
    rows.Open("SELECT * FROM ClassRelationships WHERE ContainerID = ?", *source, ado::adOpenForwardOnly,
              ado::adLockReadOnly, {com::Variant(SC)});
    for (; !rows.IsEOF(); rows.MoveNext()) {
      const ado::FieldList row = rows.Fields();
      auto text = [&](const char *column) { return Strings->ToText(row.Item(column).Value()); };
      links.push_back({text("ParentID"), text("ParentMember"), text("ChildID"), text("ChildMember")});
    }
  } catch (const com::Error &) {
  }
  for (const Link &link : links) {
    const std::string parent = mapped_id(*Strings, M, link.ParentID);
    const std::string child = mapped_id(*Strings, M, link.ChildID);
    // A link to a template that is gone has no copy to point to.
    if (parent.empty() || child.empty()) continue;
    AddChildObject(D, DC, parent, link.ParentMember, child, link.ChildMember);
  }
}

}  // namespace templatelib
