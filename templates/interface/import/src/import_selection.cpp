// The import dialog's selection rules: a checked template brings along everything it uses, what
// a checked object uses cannot be unchecked, and nested nodes change only through their folder.
// The import looks only at the nodes directly under the folders.
#include <string>
#include <unordered_set>
#include <vector>

#include "com/basic.h"
#include "com/prompt.h"
#include "frmImportObjects.h"
#include "import_keys.h"
#include "templatelib/ao_constants.h"

namespace templatelib {
namespace {

constexpr const char *required_by = "This object is required by ";
constexpr const char *add_in_folder = "Add objects by checking them in their folder";

void exclamation(const std::string &text) {
  com::prompt::msgbox(text, com::prompt::ok_only | com::prompt::icon_exclamation, "TemplateLib");
}

// The folder that holds the top-level nodes of a node class (upper case); nullptr for others.
const char *folder_of_class(const std::string &node_class) {
  if (node_class == "NC_APPOBJECT") return application_objects_folder;
  if (node_class == "NC_CFGOBJECT") return record_objects_folder;
  if (node_class == "NC_FILEOBJECT") return file_objects_folder;
  if (node_class == "NC_TEMPLATE_VAR") return variables_folder;
  return nullptr;
}

bool is_template_folder_key(const std::string &key) {
  return key == application_objects_folder || key == record_objects_folder || key == file_objects_folder;
}

// Calls visit for N and each descendant, depth first, in tree order.
template <class Visit>
void walk(forms::Node &N, Visit visit) {
  // An explicit stack keeps deep trees off the call stack. Children go on in reverse, so for
  // children A and B, A is popped first and its whole subtree is visited before B.
  std::vector<forms::Node *> pending{&N};
  while (!pending.empty()) {
    forms::Node *node = pending.back();
    pending.pop_back();
    visit(*node);
    std::vector<forms::Node *> children;
    for (forms::Node *child = node->Child(); child != nullptr; child = child->Next()) children.push_back(child);
    pending.insert(pending.end(), children.rbegin(), children.rend());
  }
}

std::unordered_set<std::string> elements_of(const com::Variant &list) {
  std::unordered_set<std::string> elements;
  const com::Array &array = list.array();
  for (int32_t i = 1; i <= array.ubound(); ++i) elements.insert(com::CStr(array.get({i})));
  return elements;
}

// The pointer shows the hourglass while a rule walks the tree.
class Hourglass {
 public:
  // The destructor resets the pointer on early exits and errors too; it sets the default pointer,
  // not the one shown before.
  explicit Hourglass(forms::Form &form) : form_(form) { form_.MousePointer = forms::pointer_hourglass; }
  ~Hourglass() { form_.MousePointer = forms::pointer_default; }
  Hourglass(const Hourglass &) = delete;
  Hourglass &operator=(const Hourglass &) = delete;

 private:
  forms::Form &form_;
};

}  // namespace

// Runs after the box has changed, so get_Checked is the new state. Checking spreads to what the
// object uses; unchecking may be refused. A refusal fills mResetNode and mResetChecked, which
// Tree_MouseUp applies; clearing mResetNode first keeps an earlier refusal from touching this
// click.
void frmImportObjects::Tree_NodeCheck(forms::Node &Node) {
  mResetNode = nullptr;
  const std::string node_class = com::UCase(NodeClass(&Node));
  const std::string id = IDOf(&Node);
  forms::Node *parent = Node.Parent();
  auto refuse = [&](bool checked) {
    mResetNode = &Node;
    mResetChecked = checked;
  };
  forms::Nodes &nodes = Tree.get_Nodes();
  const bool template_class =
      node_class == "NC_APPOBJECT" || node_class == "NC_CFGOBJECT" || node_class == "NC_FILEOBJECT";

  if (Node.get_Checked()) {
    const bool at_folder = parent != nullptr && is_template_folder_key(parent->get_Key());
    if (template_class && !at_folder) {
      exclamation(add_in_folder);
      refuse(false);
    } else if (node_class == "NC_TEMPLATE_VAR" && (parent == nullptr || parent->get_Key() != variables_folder)) {
      exclamation(add_in_folder);
      refuse(false);
    } else if (template_class || node_class == "NC_TVAR_FOLDER" || node_class == "NC_CFGOBJ_FOLDER" ||
               node_class == "NC_FILEOBJ_FOLDER" || node_class == "NC_AO_FOLDER") {
      // A folder first checks everything below it; a template relies on the calls below, which
      // reach its nested nodes by ID.
      if (!template_class) SetCheckedTree(Node, true);
      Hourglass busy(*this);
      // Order matters: CheckInFolders checks the folder nodes of what is nested here, and the
      // lists read from the folders then drive the marks in the whole tree. Checking a record R
      // that holds variable V checks V in the variables folder, and then the other nodes of R and
      // V wherever they are nested.
      CheckInFolders(Node);
      SetCheckMarks(ReturnCheckedTemplateIDs(), ReturnCheckedVariableIDs());
    }
    return;
  }

  if (parent != nullptr) {
    // A checked folder counts as a checked parent too, so its direct children cannot be unchecked
    // one by one while it is checked.
    if (parent->get_Checked()) {
      exclamation(required_by + parent->get_Text());
      Node.put_Checked(true);
      refuse(true);
      return;
    }
    const std::string parent_key = parent->get_Key();
    if (node_class == "NC_APPOBJECT") {
      if (parent_key == application_objects_folder) {
        // Clears this node and those nested in it; the records, files and variables checked for it
        // in their own folders stay checked.
        SetCheckedTree(Node, false);
      } else {
        exclamation("Remove objects by unchecking them in their folder");
        refuse(true);
      }
    } else if (node_class == "NC_CFGOBJECT" || node_class == "NC_FILEOBJECT") {
      if (parent_key == record_objects_folder || parent_key == file_objects_folder) {
        if (forms::Node *user = FindCheckedNode(id, nodes.find(application_objects_folder))) {
          exclamation(required_by + user->get_Text());
          refuse(true);
        } else {
          SetCheckedTree(Node, false);
        }
      } else {
        exclamation("Remove objects by unchecking them in their folder");
        refuse(true);
      }
    } else if (node_class == "NC_TEMPLATE_VAR") {
      if (parent_key == variables_folder) {
        if (forms::Node *user = FindVariableUser(id)) {
          exclamation(required_by + user->get_Text());
          refuse(true);
        }
      } else {
        exclamation("Removing objects by unchecking them in their folder");
        refuse(true);
      }
    }
    return;
  }

  // Only root nodes get here. With R1 and R2 in the folder and a checked application object using
  // R1, unchecking the folder clears R2 and its nested nodes and leaves R1 checked.
  if (node_class == "NC_CFGOBJ_FOLDER" || node_class == "NC_FILEOBJ_FOLDER") {
    Hourglass busy(*this);
    forms::Node *applications = nodes.find(application_objects_folder);
    for (forms::Node *child = Node.Child(); child != nullptr; child = child->Next()) {
      if (FindCheckedNode(IDOf(child), applications) == nullptr) SetCheckedTree(*child, false);
    }
  } else if (node_class == "NC_TVAR_FOLDER") {
    Hourglass busy(*this);
    for (forms::Node *child = Node.Child(); child != nullptr; child = child->Next()) {
      if (FindVariableUser(IDOf(child)) == nullptr) SetCheckedTree(*child, false);
    }
  } else if (node_class == "NC_AO_FOLDER") {
    Hourglass busy(*this);
    // No use is searched for here; what the application objects brought along stays checked in the
    // other folders.
    SetCheckedTree(Node, false);
  }
}

void frmImportObjects::Tree_MouseUp(int16_t, int16_t, int32_t, int32_t) {
  // mResetNode is left set, so further mouse-ups put back the same state until the next check,
  // load or unload clears it.
  if (mResetNode != nullptr) mResetNode->put_Checked(mResetChecked);
}

void frmImportObjects::SetCheckedTree(forms::Node &N, bool Checked) {
  walk(N, [&](forms::Node &node) { node.put_Checked(Checked); });
}

void frmImportObjects::CheckInFolders(forms::Node &N) {
  forms::Nodes &nodes = Tree.get_Nodes();
  walk(N, [&](forms::Node &node) {
    const char *folder = folder_of_class(com::UCase(NodeClass(&node)));
    if (folder == nullptr) return;
    // A top-level node's key is its folder's key, the separator and its ID, so it can be looked up
    // directly. An ID with no such node is passed over.
    if (forms::Node *top = nodes.find(std::string(folder) + key_separator + IDOf(&node))) top->put_Checked(true);
  });
}

// Looks at direct children only and keeps the order of the folders given, then of the tree.
// Nothing checked gives an array of element 0 alone, with upper bound 0, so callers that count
// from 1 do nothing; the first ID found widens it to 0 to 1 and lands in element 1.
com::Variant frmImportObjects::ReturnCheckedIDs(const std::vector<const char *> &folders) {
  com::Array ids(com::VarType::Variant, {{0, 0}});
  std::unordered_set<std::string> listed;
  for (const char *key : folders) {
    forms::Node *folder = Tree.get_Nodes().find(key);
    if (folder == nullptr) continue;
    for (forms::Node *child = folder->Child(); child != nullptr; child = child->Next()) {
      if (!child->get_Checked()) continue;
      const std::string id = IDOf(child);
      if (!listed.insert(id).second) continue;
      const int32_t k = ids.ubound() + 1;
      ids.redim_preserve({{0, k}});
      ids.set({k}, com::Variant(id));
    }
  }
  return com::Variant(std::move(ids));
}

com::Variant frmImportObjects::ReturnCheckedTemplateIDs() {
  return ReturnCheckedIDs({record_objects_folder, file_objects_folder, application_objects_folder});
}

com::Variant frmImportObjects::ReturnCheckedVariableIDs() { return ReturnCheckedIDs({variables_folder}); }

// Works both ways: a template or variable node whose ID is in neither list is unchecked. Folder
// nodes keep their state.
void frmImportObjects::SetCheckMarks(const com::Variant &TemplateIDs, const com::Variant &VariableIDs) {
  const std::unordered_set<std::string> templates = elements_of(TemplateIDs);
  const std::unordered_set<std::string> variables = elements_of(VariableIDs);
  for (forms::Node *root = Tree.get_Nodes().first_root(); root != nullptr; root = root->Next()) {
    walk(*root, [&](forms::Node &node) {
      const std::string node_class = NodeClass(&node);
      if (node_class != "NC_CFGOBJECT" && node_class != "NC_APPOBJECT" && node_class != "NC_FILEOBJECT" &&
          node_class != "NC_TEMPLATE_VAR") {
        return;
      }
      const std::string id = IDOf(&node);
      node.put_Checked(templates.contains(id) || variables.contains(id));
    });
  }
}

// Directly under a template folder the answer is the folder's own check. Deeper down, each
// ancestor below the folder must be checked and the folder does not count: for a record inside
// application object A, A's box decides. A root node gives false.
bool frmImportObjects::AncestorsChecked(const forms::Node &N) {
  const forms::Node *up = N.Parent();
  if (up == nullptr) return false;
  bool checked = up->get_Checked();
  for (; up != nullptr; up = up->Parent()) {
    const std::string node_class = com::UCase(NodeClass(up));
    if (node_class == "NC_AO_FOLDER" || node_class == "NC_CFGOBJ_FOLDER" || node_class == "NC_FILEOBJ_FOLDER") break;
    if (!up->get_Checked()) return false;
  }
  return checked;
}

// Goes depth first, so the first match in tree order is returned. A match also needs checked
// ancestors, since a mark on a node nested under an unchecked template does not count as a use.
forms::Node *frmImportObjects::FindCheckedNode(const std::string &ID, forms::Node *N) {
  if (N == nullptr) return nullptr;
  if (N->get_Checked() && IDOf(N) == ID && AncestorsChecked(*N)) return N;
  for (forms::Node *child = N->Child(); child != nullptr; child = child->Next()) {
    if (forms::Node *found = FindCheckedNode(ID, child)) return found;
  }
  return nullptr;
}

// Goes through the checked templates in list order and lets a later match replace an earlier one:
// when a record and an application object both use the variable, the application object's node is
// returned.
forms::Node *frmImportObjects::FindVariableUser(const std::string &VariableID) {
  forms::Node *user = nullptr;
  const com::Variant ids = ReturnCheckedTemplateIDs();
  const com::Array &list = ids.array();
  for (int32_t i = 1; i <= list.ubound(); ++i) {
    const std::string id = com::CStr(list.get({i}));
    com::Ptr<qv::I_AOObject> ao;
    try {
      ao = mObjects->get_Item(com::Variant(id));
    } catch (const com::Error &) {
      continue;
    }
    if (!ao) continue;
    const char *folder = FolderOfKind(ao->get_ObjectType());
    if (folder == nullptr) continue;
    const com::Ptr<qv::I_AOTVariables> variables = ao->get_Variables();
    for (int32_t v = 1; v <= variables->get_Count(); ++v) {
      if (variables->get_Item(com::Variant(v))->get_ID() != VariableID) continue;
      if (forms::Node *top = Tree.get_Nodes().find(std::string(folder) + key_separator + id)) user = top;
    }
  }
  return user;
}

}  // namespace templatelib
