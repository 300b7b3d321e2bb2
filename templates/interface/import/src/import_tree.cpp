// The import dialog's tree: the source's templates at their folders, each with its variables and,
// inside application objects, its child templates; the source's unused variables and pages; and
// the readers of node keys and tags.
#include <algorithm>
#include <string>
#include <vector>

#include "ado/command.h"
#include "com/basic.h"
#include "com/create.h"
#include "forms/application.h"
#include "frmImportObjects.h"
#include "import_keys.h"
#include "templatelib/ao_constants.h"

namespace templatelib {
namespace {

// The key under which AddVariableNode asks mNodeClasses for the class of a variable's node.
constexpr const char *variable_class = "NC_TEMPLATE_VAR";

// The key is the folder's node key in the tree, and node_class the name by which mNodeClasses
// finds its caption and icons.
struct Folder {
  const char *key, *node_class;
};
// The root folders, in the order they stand in the tree.
constexpr Folder folders[] = {{variables_folder, "NC_TVAR_FOLDER"},
                              {record_objects_folder, "NC_CFGOBJ_FOLDER"},
                              {file_objects_folder, "NC_FILEOBJ_FOLDER"},
                              {application_objects_folder, "NC_AO_FOLDER"}};

// A key is the path from the root, so one template can stand under several parents without two
// nodes sharing a key. TemplateLibAppObjRoot||{A1} with the child {R1}m1 gives
// TemplateLibAppObjRoot||{A1}||{R1}m1, and ReturnAOKey takes the last part off again. With no
// parent the id alone is the key.
std::string child_key(const std::string &parent_key, const std::string &id) {
  return parent_key.empty() ? id : parent_key + key_separator + id;
}

// The rows of the template root and its folders, which another application's database holds too.
bool is_root_row(const std::string &id) {
  return id == template_root || id == record_objects_folder || id == file_objects_folder ||
         id == application_objects_folder;
}

// The text comparison ignores case, so a link that spells an ID in another case still counts as
// the same template when AddChildTemplates looks for a cycle.
bool same_id(const std::string &a, const std::string &b) { return com::StrComp(a, b, com::Compare::text) == 0; }

}  // namespace

// Works in passes whose order matters: first every template gets its node at its folder, then the
// application objects are opened to their children, then the variables no template brought in are
// added, and the pages come last. ReadUnusedVariables finds out what is unused from what the
// template pass left in mTVariables, so it cannot run earlier.
void frmImportObjects::LoadDatabase(ado::Connection &connection, const std::string &Qvapp) {
  // Column 0 stays empty, so the upper bound of the second dimension is the number of pages, and 0
  // means none.
  mWebPages = com::Array(com::VarType::Variant, {{0, 2}, {0, 0}});
  mQvapp = Qvapp;
  forms::Screen::put_MousePointer(forms::pointer_hourglass);
  forms::DoEvents();
  mConnection = connection;
  try {
    ensure_loaded();
    ado::Recordset templates;
    // A static cursor, because AddChildTemplates goes back to the first row for each child; a
    // forward-only one could not be searched again.
    templates.Open("SELECT * FROM ClassDefinitions", *mConnection, ado::adOpenStatic);
    for (; !templates.IsEOF(); templates.MoveNext()) {
      std::optional<ado::Connection> source = mConnection;
      // A row that yields no object is passed over here, while LoadTemplate raises an error for a
      // child in the same case.
      com::Ptr<qv::I_AOObject> ao = AOServer->LoadAOObject("", templates, source);
      // They are no templates, and imported they would overwrite the application's own.
      if (ao && !is_root_row(ao->get_ID())) AddApplicationObject(ao);
    }
    // Only the nodes directly at the folder are opened here; AddChildTemplates goes deeper by
    // itself. It adds nodes below the current one and at the variables folder, so the row of
    // siblings walked here does not change meanwhile.
    if (forms::Node *applications = Tree.get_Nodes().find(application_objects_folder)) {
      for (forms::Node *node = applications->Child(); node != nullptr; node = node->Next()) {
        AddChildTemplates(*node, templates);
      }
    }
    // The recordset has to stay open until here, since the children are loaded from its rows.
    templates.Close();
    ReadUnusedVariables();
    ReadWebPages();
  } catch (const com::Error &) {
    // A source that does not read shows what was read before.
  }
  // Stands after the catch so that the hourglass also goes away when the reading failed.
  forms::Screen::put_MousePointer(forms::pointer_default);
}

// Adds the variables of the source that no template brought into mTVariables. An error on the
// whole table is caught here, so LoadDatabase still goes on to the pages.
void frmImportObjects::ReadUnusedVariables() {
  try {
    ado::Recordset rows;
    rows.Open("SELECT * FROM ClassTVariableDefinitions", *mConnection);
    // One data source and one presentation serve all rows; SetFromText has to fill both before the
    // Add of the same row.
    auto data_source = com::create<qv::ITemplateReplication>("QorvCDBObjects.cTemplateReplication");
    auto presentation = com::create<qv::ITemplatePresentation>("QorvCDBObjects.cTemplatePresentation");
    for (; !rows.IsEOF(); rows.MoveNext()) {
      auto text = [&](const char *column) { return mStringProcessing->ToText(rows.Fields().Item(column).Value()); };
      // Each row has its own error scope: a row that fails is left out and the loop moves on. The
      // return inside leaves only this row, not the method.
      ignoring_errors([&] {
        // An ID that is already listed came with a template or an earlier row and needs no second
        // entry.
        if (mTVariables->get_Item(com::Variant(text("ID")))) return;
        presentation->SetFromText(text("Presentation"));
        data_source->SetFromText(text("DataSource"));
        // A name that a variable read before has is taken: that variable stands for it.
        com::Ptr<qv::I_AOTVariable> variable =
            mTVariables->Add(text("TVariableName"), com::Variant(text("ID")), com::Variant(text("TVariableValue")),
                             data_source, presentation, text("Description"));
        if (variable) AddVariableNode(variables_folder, variable);
      });
    }
  } catch (const com::Error &) {
  }
}

// Fills mWebPages for ReturnWebPageText: row 1 holds the template's ID, row 2 the page's text.
// When the reading breaks off, the pages read so far stay and the dialog still loads.
void frmImportObjects::ReadWebPages() {
  try {
    ado::Recordset rows;
    rows.Open("SELECT * FROM ClassWebPages", *mConnection);
    for (; !rows.IsEOF(); rows.MoveNext()) {
      // The bound starts at 0, so the first page goes to column 1, the second to column 2.
      const int32_t k = mWebPages.ubound(2) + 1;
      // As with ReDim Preserve, it is the last dimension that grows, which is why a page is a
      // column and not a row.
      mWebPages.redim_preserve({{0, 2}, {0, k}});
      mWebPages.set({1, k}, com::Variant(mStringProcessing->ToText(rows.Fields().Item("ClassID").Value())));
      mWebPages.set({2, k}, com::Variant(mStringProcessing->ToText(rows.Fields().Item("WebPageText").Value())));
    }
  } catch (const com::Error &) {
  }
}

// Registers a template in mObjects, where ImportTemplates later looks it up by ID, adds its
// variables to mTVariables, and then shows it at the folder of its kind. An error on the way gives
// nullptr instead of ending the caller's loop.
forms::Node *frmImportObjects::AddApplicationObject(const com::Ptr<qv::I_AOObject> &AO) {
  try {
    // An object the collection refuses still gets its variables and its node.
    ignoring_errors([&] { mObjects->Add(AO); });
    const com::Ptr<qv::I_AOTVariables> variables = AO->get_Variables();
    for (int32_t i = 1; i <= variables->get_Count(); ++i)
      mTVariables->AddVariable(variables->get_Item(com::Variant(i)));
    // A kind without a folder gives an empty parent key, and AddNodeToTree then puts the node at
    // the top level with its bare ID as the key.
    const char *folder = FolderOfKind(AO->get_ObjectType());
    return AddTemplateNode(folder != nullptr ? folder : "", AO);
  } catch (const com::Error &) {
    return nullptr;
  }
}

// Serves templates at their folders and children inside application objects alike; only ParentKey
// and the member differ. Loading the children is left to AddChildTemplates.
forms::Node *frmImportObjects::AddTemplateNode(const std::string &ParentKey, const com::Ptr<qv::I_AOObject> &AO) {
  // Declared outside the try so that an error while the variables are added still returns the node
  // already made.
  forms::Node *node = nullptr;
  try {
    com::Variant no_kind = com::Variant::missing();
    mNodeClass = mNodeClasses->Item(AO->ReturnAOClass(no_kind));
    const com::Variant tag = BuildNodeTag(mNodeClass->get_Keyword(), false);
    // The member follows the ID with nothing between them, as in {R1}m1. ReturnAOKey relies on the
    // closing brace to part them, and the member lets one parent hold the same template twice.
    const std::string key = child_key(ParentKey, AO->get_ID() + AO->get_Member());
    std::string closed = AO->get_ClassClosedIcon();
    // The template's own icon goes first; the icon of its node class stands in only when it has
    // none.
    if (closed.empty()) closed = mNodeClass->ClosedIcon(AO->get_ClassName());
    std::string opened = AO->get_ClassOpenedIcon();
    if (opened.empty()) opened = mNodeClass->OpenedIcon(AO->get_ClassName());
    bool use_description = true, use_bullet = true;
    node = AddNodeToTree(ParentKey, forms::tvw_child, key, AO->DisplayName(use_description, use_bullet), tag,
                         com::Variant(closed), com::Variant(opened), false);
    const com::Ptr<qv::I_AOTVariables> variables = AO->get_Variables();
    for (int32_t i = 1; i <= variables->get_Count(); ++i) {
      const com::Ptr<qv::I_AOTVariable> variable = variables->get_Item(com::Variant(i));
      AddVariableNode(key, variable);
      // Every variable is shown twice, below its template and at the variables folder. When
      // several templates use it, the folder's key is already there after the first, and
      // AddNodeToTree refreshes that node instead of adding another.
      AddVariableNode(variables_folder, variable);
    }
  } catch (const com::Error &) {
  }
  return node;
}

forms::Node *frmImportObjects::AddVariableNode(const std::string &ParentKey,
                                               const com::Ptr<qv::I_AOTVariable> &variable) {
  try {
    mNodeClass = mNodeClasses->Item(variable_class);
    // The icon depends on the kind of the data source, and the same one serves the closed and the
    // opened state.
    const com::Variant image(mNodeClass->ClosedIcon(std::to_string(variable->get_DataSource()->get_Kind())));
    return AddNodeToTree(ParentKey, forms::tvw_child, child_key(ParentKey, variable->get_ID()), variable->get_Name(),
                         BuildNodeTag(mNodeClass->get_Keyword(), true), image, image, false);
  } catch (const com::Error &) {
    return nullptr;
  }
}

// Finds or makes the node of that key, then sets its look. A node that exists stays where it is,
// whatever Relative says, so repeated calls make no duplicates. The result is nullptr only when no
// node could be found or made.
forms::Node *frmImportObjects::AddNodeToTree(const std::string &Relative, int16_t Relationship, const std::string &Key,
                                             const std::string &Text, const com::Variant &Tag,
                                             const com::Variant &Image, const com::Variant &ExpandedImage,
                                             bool AddPlaceHolder) {
  forms::Nodes &nodes = Tree.get_Nodes();
  forms::Node *node = nodes.find(Key);
  // The placeholder is an empty child that stands below a parent until a real one comes. The first
  // real child takes it over by key and text, so no empty line is left behind.
  const std::string placeholder = Relative + "/PlaceHolder";
  ignoring_errors([&] {
    if (node != nullptr) return;
    if (Relative.empty()) {
      // Without a relative the node goes to the top level as the last one, and Relationship is
      // ignored; AddRootFolders counts on this.
      node = &nodes.Add(com::Variant::missing(), forms::tvw_last, Key, Text);
    } else if (forms::Node *stand_in = Relationship == forms::tvw_child ? nodes.find(placeholder) : nullptr) {
      stand_in->put_Key(Key);
      stand_in->put_Text(Text);
      node = stand_in;
    } else {
      node = &nodes.Add(com::Variant(Relative), Relationship, Key, Text);
    }
  });
  if (node == nullptr) return nullptr;
  // Each property has its own error scope, so an image that cannot be set does not keep the node
  // from its text or its placeholder.
  ignoring_errors([&] { node->put_Tag(Tag); });
  ignoring_errors([&] {
    if (!Image.is_missing()) node->put_Image(Image);
  });
  // Needed for a node that was found by its key, since it did not get the text on being added.
  ignoring_errors([&] { node->put_Text(Text); });
  ignoring_errors([&] {
    if (!ExpandedImage.is_missing()) node->put_ExpandedImage(ExpandedImage);
  });
  ignoring_errors([&] {
    // A second placeholder for the same parent would have the same key, so it is looked for first.
    if (AddPlaceHolder && nodes.find(Key + "/PlaceHolder") == nullptr) {
      nodes.Add(com::Variant(Key), forms::tvw_child, Key + "/PlaceHolder", "");
    }
  });
  return node;
}

// The layout every reader of tags depends on: element 0 is the class keyword that NodeClass reads,
// element 1 the flag that IsVariableNode reads.
com::Variant frmImportObjects::BuildNodeTag(const std::string &keyword, bool is_variable) {
  com::Array tag(com::VarType::Variant, {{0, 1}});
  tag.set({0}, com::Variant(keyword));
  tag.set({1}, com::Variant(is_variable));
  return com::Variant(std::move(tag));
}

void frmImportObjects::AddRootFolders() {
  for (const Folder &folder : folders) {
    try {
      mNodeClass = mNodeClasses->Item(folder.node_class);
    } catch (const com::Error &) {
      // A class that cannot be found ends the loop, so the folders after it are not added either.
      return;
    }
    AddNodeToTree("", forms::tvw_child, folder.key, mNodeClass->get_Caption(),
                  BuildNodeTag(mNodeClass->get_Keyword(), false), com::Variant(mNodeClass->ClosedIcon("")),
                  com::Variant(mNodeClass->OpenedIcon("")), false);
  }
}

// Loads the template at the recordset's current row, which the caller must have set. The error for
// a missing object is not caught in AddChildTemplates; it goes up to LoadDatabase and ends the
// reading there.
com::Ptr<qv::I_AOObject> frmImportObjects::LoadTemplate(ado::Recordset &templates) {
  std::optional<ado::Connection> source = mConnection;
  com::Ptr<qv::I_AOObject> ao = AOServer->LoadAOObject("", templates, source);
  if (!ao) com::raise(com::err::object_not_set, "frmImportObjects:AddChildTemplates");
  ao->put_Qvapp(mQvapp);
  return ao;
}

// Adds the children of N and then, by recursion, theirs. Variables and nodes of other classes are
// left alone. All levels share the one templates recordset, so its position means nothing after a
// recursive call.
void frmImportObjects::AddChildTemplates(forms::Node &N, ado::Recordset &templates) {
  if (IsVariableNode(&N)) return;
  const std::string node_class = com::UCase(NodeClass(&N));
  if (node_class != "NC_APPOBJECT" && node_class != "NC_CFGOBJECT" && node_class != "NC_FILEOBJECT") return;
  // A link is found by container, parent and member. For TemplateLibAppObjRoot||{A1} container and
  // parent are both {A1}; for {R1}m1 below it the container is still {A1}, the parent {R1} and the
  // member m1.
  const std::string container = ReturnContainerID(N.get_Key());
  std::string member;
  const std::string parent = ReturnAOKey(&N, "", member);
  const com::Array children = ReturnChildRelations(container, parent, member);
  for (int32_t k = 1; k <= children.ubound(2); ++k) {
    const std::string child_id = com::CStr(children.get({1, k}));
    // Find searches onward from the current row, and the child before may have left the recordset
    // anywhere, so each search starts at the first row.
    templates.MoveFirst();
    templates.Find("ID", com::Variant(child_id));
    com::Ptr<qv::I_AOObject> ao = LoadTemplate(templates);
    // Must come before AddTemplateNode, which builds the member into the key.
    ao->put_Member(com::CStr(children.get({2, k})));
    forms::Node *child = AddTemplateNode(N.get_Key(), ao);
    if (child == nullptr) continue;
    // Links of a file from elsewhere may form a cycle: a template that contains itself is shown
    // once more on its way down, and not opened again.
    bool ancestor = false;
    // Starts at N itself, so a template linked directly to itself is caught too. If {A1} holds
    // {A2} and {A2} holds {A1}, the inner {A1} gets a node and the descent stops there.
    for (const forms::Node *up = &N; up != nullptr && !ancestor; up = up->Parent())
      ancestor = same_id(IDOf(up), child_id);
    if (!ancestor) AddChildTemplates(*child, templates);
  }
}

// Returns the children as columns from 1 on, the ID in row 1 and the member in row 2. Column 0 is
// empty, so an upper bound of 0 means no children, which is also the answer without a connection.
com::Array frmImportObjects::ReturnChildRelations(const std::string &ContainerID, const std::string &ParentID,
                                                  const std::string &ParentMember) {
  com::Array rows(com::VarType::Variant, {{0, 2}, {0, 0}});
  if (!mConnection) return rows;
  // In SQL a NULL never equals a parameter, so for a blank member the query has to ask for NULL as
  // well.
  const bool blank_member = com::Trim(ParentMember).empty();
  // A link whose child the file lacks is read too: it ends the loading, as a template that
  // cannot be read does.
  ado::Recordset links;
  // The join serves only to order the children by name, and as a left join it keeps links that
  // have no definition. The three parameters must stay in the order of the question marks.
  links.Open(std::string("SELECT r.ChildID, r.ChildMember FROM ClassRelationships AS r "
                         "LEFT JOIN ClassDefinitions AS d ON r.ChildID = d.ID "
                         "WHERE r.ContainerID = ? AND r.ParentID = ? AND ") +
                 (blank_member ? "(r.ParentMember = ? OR r.ParentMember IS NULL)" : "r.ParentMember = ?") +
                 " ORDER BY d.ObjectName, r.ChildMember",
             *mConnection, ado::adOpenForwardOnly, ado::adLockReadOnly,
             {com::Variant(ContainerID), com::Variant(ParentID), com::Variant(ParentMember)});
  for (; !links.IsEOF(); links.MoveNext()) {
    const int32_t k = rows.ubound(2) + 1;
    rows.redim_preserve({{0, 2}, {0, k}});
    rows.set({1, k}, com::Variant(mStringProcessing->ToText(links.Fields().Item(0).Value())));
    rows.set({2, k}, com::Variant(mStringProcessing->ToText(links.Fields().Item(1).Value())));
  }
  return rows;
}

// Gives the ID of the nearest container, counting the node itself, so an application object is its
// own container. A template folder answers with the template root, and a node with no container
// above it with an empty string.
std::string frmImportObjects::ReturnContainerID(const std::string &Key) {
  const forms::Node &node = Tree.get_Nodes().Item(com::Variant(Key));
  const std::string id = IDOf(&node);
  if (id == record_objects_folder || id == application_objects_folder || id == file_objects_folder) {
    return template_root;
  }
  for (const forms::Node *up = &node; up != nullptr; up = up->Parent()) {
    if (IsContainerNode(up)) return IDOf(up);
  }
  return "";
}

// Splits the last part of a key into ID and member: TemplateLibAppObjRoot||{A1}||{R1}m1 gives {R1}
// and the member m1. A folder's key has no brace and comes back whole, which lets
// ReturnContainerID compare it with the folder names. AOPath counts only when N is null.
std::string frmImportObjects::ReturnAOKey(const forms::Node *N, const std::string &AOPath,
                                          std::string &AOMemberOut) const {
  std::string key = N != nullptr ? N->get_Key() : AOPath;
  // Anything up to and including a double colon is dropped first, so x::{A1} reads as {A1}.
  if (const size_t scope = key.find("::"); scope != std::string::npos) key.erase(0, scope + 2);
  // Cleared before the first return, so the caller never keeps a member from an earlier call.
  AOMemberOut.clear();
  if (key.empty()) return "";
  // The last of the parts that "||" separates, from the left.
  size_t start = 0;
  for (size_t at = key.find(key_separator); at != std::string::npos; at = key.find(key_separator, start)) {
    start = at + 2;
  }
  const std::string part = key.substr(start);
  const size_t brace = part.find('}');
  // The test for a missing brace must come first: a key that ends in the separator leaves an empty
  // part, on which back() may not be called.
  if (brace == std::string::npos || part.back() == '}') return part;
  AOMemberOut = part.substr(brace + 1);
  return part.substr(0, brace + 1);
}

std::string frmImportObjects::IDOf(const forms::Node *N) const {
  std::string member;
  return ReturnAOKey(N, "", member);
}

// A node whose tag is not the array of BuildNodeTag has the class "", which matches none of the
// names it is compared with.
std::string frmImportObjects::NodeClass(const forms::Node *N) {
  try {
    return com::CStr(N->get_Tag().array().get({0}));
  } catch (const com::Error &) {
    return "";
  }
}

bool frmImportObjects::IsContainerNode(const forms::Node *N) {
  const std::string node_class = NodeClass(N);
  return node_class == "NC_APPOBJECT" || node_class == "NC_GROUPOBJECT";
}

bool frmImportObjects::IsVariableNode(const forms::Node *N) {
  try {
    // An unreadable tag counts as no variable.
    return com::CBool(N->get_Tag().array().get({1}));
  } catch (const com::Error &) {
    return false;
  }
}

}  // namespace templatelib
