// The readers of node keys and tags: the record path of a configuration node and its inverse,
// the nearest ancestor of a class, the application directory and application-object key of a
// node, the nodes a change event's record path names in every loaded copy of its application.
// Lists are arrays whose element 0 is Empty.
#include <vector>

#include "com/array.h"
#include "com/basic.h"
#include "com/create.h"
#include "host/QorvTree.h"
#include "host/passing_over.h"
#include "key_lists.h"
#include "node_classes.h"

namespace qorvtree {
namespace {

// ReturnQvappPath tries these classes in this order, so the order decides which folder answers
// when a node lies under several kinds.
constexpr const char *ao_folders[] = {NC_AO_FOLDER, NC_CFGOBJ_FOLDER, NC_FILEOBJ_FOLDER, NC_TVAR_FOLDER};

bool is_ao_folder(const std::string &node_class) {
  for (const char *folder : ao_folders) {
    if (node_class == folder) return true;
  }
  return false;
}

// Blank text and "uninitialized" in any case both count as no task; the callers then answer with
// the application's own node.
bool names_no_task(const std::string &task) {
  std::string trimmed = com::Trim(task);
  return trimmed.empty() || com::LCase(trimmed) == "uninitialized";
}

}  // namespace

std::vector<std::string> QorvTree::SplitText(const std::string &text, const std::string &separator) {
  return entries_of(mStringProcessing->Split(text, com::Variant(separator)));
}

// Each call makes its own path object, so the shared mRecordPath that ReturnFields sets is left
// alone.
com::Ptr<qv::IRecordPath> QorvTree::ParsedRecordPath(const std::string &path_text) {
  com::Ptr<qv::IRecordPath> path = com::create<qv::IRecordPath>("QorvCDBObjects.cRecordPath");
  path->SetPathText(path_text);
  return path;
}

// NodeKey must begin with the key of its application node. With task groups, application key K,
// directory D and a view of shared records only, K/GROUP/TASK/SECT becomes D/TASK/SHARED/SECT; in
// a view of both domains K/GROUP/TASK/USER/SECT becomes D/TASK/USER/SECT. A key without an
// application above it gives "".
std::string QorvTree::ReturnPath(const std::string &NodeKey) {
  try {
    const bool under_namespace = NodeKey.find(application_separator) != std::string::npos;
    forms::Node *application = FindParentNode(NodeKey, NC_APPLICATION);
    if (application == nullptr) return "";
    // The application's directory as given stands for the application's part of the key; the
    // levels below it follow the application node's key.
    std::vector<std::string> parts{TagItem(*application, tag_path)};
    // What is left begins with the level separator, so the application's own key leaves nothing,
    // and a lone "/" adds no level either.
    const std::string levels = NodeKey.substr(application->get_Key().size());
    if (levels.size() > 1) {
      for (const std::string &part : SplitText(levels.substr(1), level_separator)) parts.push_back(part);
    }
    // An application loaded by directory shows the control's view domain.
    const int32_t view =
        under_namespace ? view_domain_of(application->get_Tag().array().get({tag_view_domain})) : mViewDomain;
    const size_t n = parts.size();
    std::string path;
    auto append = [&](const std::string &part) { path += part + level_separator; };
    if (view == qv::QTSharedAndUser) {
      for (size_t i = 0; i < n; ++i) {
        // The task group at index 1 exists only in the tree, so the record path leaves it out. The
        // domain needs no insertion here, since in this view it is already a level of the key.
        if (!(UseTaskGroups && i == 1)) append(parts[i]);
      }
    } else {
      // Every view other than shared only and both together counts as the user's.
      const std::string domain = view == qv::qtSharedOnly ? "SHARED" : "USER";
      const size_t task = UseTaskGroups ? 2 : 1;
      append(parts[0]);
      // A task-group node has no task yet: with groups its parts are directory and group, n is 2
      // and not above 2, and the path stays the directory alone.
      if (n > task) {
        append(parts[task]);
        append(domain);
        for (size_t i = task + 1; i < n; ++i) append(parts[i]);
      }
    }
    // The directory is appended in both branches, so there is always a trailing separator to take
    // off.
    path.pop_back();
    return path;
  } catch (const com::Error &error) {
    LoaderError(error, {.procedure = "ReturnPath"});
    return "";
  }
}

// The walk begins at the starting node itself, so a node of the wanted class is its own answer. An
// empty ADsClass accepts any; an error on the way up ends the search with nullptr, as does
// reaching the top.
forms::Node *QorvTree::FindParentNode(const std::string &StartingKey, const std::string &NodeClassKey,
                                      const std::string &ADsClass) {
  try {
    for (forms::Node *node = tree().get_Nodes().find(StartingKey); node != nullptr; node = node->Parent()) {
      if (same_text(NodeClass(node), NodeClassKey) && (ADsClass.empty() || same_text(ReturnADsClass(*node), ADsClass))) {
        return node;
      }
    }
  } catch (const com::Error &) {
  }
  return nullptr;
}

com::Ptr<forms::INode> QorvTree::FindParentNode(const com::Variant &StartingKey, const std::string &NodeClassKey,
                                                std::string &ADsClass) {
  // The const alias makes the last argument fit the overload that takes a const string and does
  // the walk.
  const std::string &ads_class = ADsClass;
  return forms::node_object(FindParentNode(com::CStr(StartingKey), NodeClassKey, ads_class));
}

std::string QorvTree::ReturnQvappPath(const com::Ptr<forms::INode> &N, const std::string &Key) {
  return ReturnQvappPath(N ? forms::node_of(N)->get_Key() : Key);
}

// The start node is fetched by reference, so start_key must name a node. A folder's own path goes
// before the application's, and folders further up are asked only when no application is above.
std::string QorvTree::ReturnQvappPath(const std::string &start_key) {
  forms::Node &start = tree().get_Nodes().Item(com::Variant(start_key));
  if (is_ao_folder(NodeClass(&start)) && !com::Trim(TagItem(start, tag_path)).empty()) return TagItem(start, tag_path);
  if (forms::Node *application = FindParentNode(start_key, NC_APPLICATION)) return TagItem(*application, tag_path);
  // The first class of the list that has an ancestor wins, even if a folder of a later class is
  // nearer.
  for (const char *folder : ao_folders) {
    if (forms::Node *found = FindParentNode(start_key, folder)) return TagItem(*found, tag_path);
  }
  return "";
}

// The key is the last "||" part, and text after its closing brace is the member: "X::A||{1}Name"
// returns "{1}" and sets AOMemberOut to "Name", while "X::A||{1}" returns "{1}" and leaves the
// member empty. N, when given, goes before AOPath.
std::string QorvTree::ReturnAOKey(com::Ptr<forms::INode> &N, const std::string &AOPath, std::string &AOMemberOut) {
  std::string text = N ? forms::node_of(N)->get_Key() : AOPath;
  if (size_t names = text.find(application_separator); names != std::string::npos) {
    text = text.substr(names + std::string(application_separator).size());
  }
  AOMemberOut.clear();
  std::vector<std::string> parts = SplitText(text, ao_separator);
  if (parts.empty()) return "";
  const std::string &last = parts.back();
  const size_t brace = last.find('}');
  // A brace was found, so the part is not empty and back() may be called.
  if (brace != std::string::npos && last.back() != '}') {
    AOMemberOut = last.substr(brace + 1);
    return last.substr(0, brace + 1);
  }
  return last;
}

// Outputs passed as missing are left alone. "R||{A}||3" gives key "{A}" and instance 3;
// "R||{A}||3||S" gives key "S" and instance 0, because the number then stands before the last
// part. The application comes from the whole text, which must therefore be a node's key.
void QorvTree::ParseAOIKey(com::Ptr<forms::INode> &N, const std::string &AOKeyString, com::Variant &QvappOutPut,
                           com::Variant &KeyOutput, com::Variant &InstanceNumberOutput) {
  const std::string text = N ? forms::node_of(N)->get_Key() : AOKeyString;
  std::vector<std::string> parts = SplitText(text, ao_separator);
  const size_t n = parts.size();
  auto numeric = [](const std::string &part) { return com::IsNumeric(com::Variant(part)); };
  if (n < 2) {
    // Without a separator the instance number becomes empty text, not 0.
    if (!InstanceNumberOutput.is_missing()) InstanceNumberOutput.assign(com::Variant(std::string()));
    if (!KeyOutput.is_missing()) KeyOutput.assign(com::Variant(std::string()));
    if (!QvappOutPut.is_missing() && !text.empty()) QvappOutPut.assign(com::Variant(ReturnQvappPath(text)));
    return;
  }
  if (!InstanceNumberOutput.is_missing()) {
    InstanceNumberOutput.assign(com::Variant(numeric(parts[n - 1]) ? com::CLng(com::Variant(parts[n - 1])) : 0));
  }
  if (!KeyOutput.is_missing()) KeyOutput.assign(com::Variant(numeric(parts[n - 2]) ? parts[n - 1] : parts[n - 2]));
  if (!QvappOutPut.is_missing()) QvappOutPut.assign(com::Variant(ReturnQvappPath(text)));
}

com::Variant QorvTree::ReturnQvappIDs(const com::Variant &application) {
  std::vector<std::string> keys;
  // The collection is tested before its count is read, so the list is simply empty while there is
  // no collection.
  for (int32_t i = 1; mLoadedApplications && i <= mLoadedApplications->get_Count(); ++i) {
    const com::Variant item = mLoadedApplications->get_Item(com::Variant(i));
    const com::Array &entry = item.array();
    // Elements 0 and 2 are the directory and the node key, in the order RegisterApplicationNode
    // writes them.
    if (application.is_missing() || same_text(com::CStr(entry.get({0})), com::CStr(application))) {
      keys.push_back(com::CStr(entry.get({2})));
    }
  }
  return list_of(keys);
}

com::Variant QorvTree::AllQvappIDs() { return ReturnQvappIDs(com::Variant::missing()); }

// The keys are composed for each loaded copy and not looked up, so the list can name nodes that
// have not been loaded into the tree.
com::Variant QorvTree::FindRecordPathNodes(const std::string &pathString) {
  com::Ptr<qv::IRecordPath> path = ParsedRecordPath(pathString);
  com::Variant copies = ReturnQvappIDs(com::Variant(path->get_Application()));
  if (names_no_task(path->get_Task())) return copies;
  std::vector<std::string> keys;
  for (const std::string &application_key : entries_of(copies)) {
    std::string key = ReturnRecordNodeKey(pathString, application_key);
    // A blank key means that this copy's view does not show the path's domain.
    if (!com::Trim(key).empty()) keys.push_back(mStringProcessing->RemoveTrailingDelimiter(key, com::Variant("/")));
  }
  return list_of(keys);
}

// The reverse of ReturnPath for one copy: for key K, group Admin, task Tools, domain USER and a
// view of both domains the key starts K/ADMIN/TOOLS/USER, followed by the path's levels.
std::string QorvTree::ReturnRecordNodeKey(const std::string &path_text, const std::string &application_key) {
  com::Ptr<qv::IRecordPath> path = ParsedRecordPath(path_text);
  if (names_no_task(path->get_Task())) return application_key;
  std::string key = application_key + level_separator + com::UCase(ReturnTaskGroupPath(path->get_Task())) +
                    level_separator;
  forms::Node *application = FindParentNode(application_key, NC_APPLICATION);
  // An error and not "", since "" tells the caller that the view hides the record.
  if (application == nullptr) throw com::Error(com::err::object_not_set, module, "No application node " + application_key);
  const int32_t view = view_domain_of(application->get_Tag().array().get({tag_view_domain}));
  const std::string domain = path->get_Domain();
  // Only a view of both domains has a domain level in its keys; a path without a domain passes all
  // three tests.
  if (view == qv::QTSharedAndUser && !domain.empty()) key += domain + level_separator;
  if (view == qv::qtSharedOnly && same_text(domain, "USER")) return "";
  if (view == qv::QTUserOnly && same_text(domain, "SHARED")) return "";
  int16_t levels = 0;
  path->LevelCount(levels);
  for (int32_t level = 1; level <= levels; ++level) {
    key += path->LevelText(level, com::Variant(true), com::Variant::missing()) + level_separator;
  }
  return mStringProcessing->RemoveTrailingDelimiter(key, com::Variant("/"));
}

// The map's keys are upper case, as LoadTaskGroups stores them. A task in no group, or in one with
// a blank caption, goes under the default caption, as in "Admin/Tools".
std::string QorvTree::ReturnTaskGroupPath(const std::string &TaskName) {
  if (!UseTaskGroups) return TaskName;
  std::string caption;
  passing_over([&] { caption = com::CStr(mTaskGroupMap->get_Item(com::Variant(com::UCase(TaskName)))); });
  if (caption.empty()) caption = mDefaultTaskGroupCaption;
  return caption + level_separator + TaskName;
}

// Only the first root whose directory matches in any case is answered.
std::string QorvTree::ReturnAOEventNodes(const std::string &application) {
  for (int32_t i = 1; mAORoots && i <= mAORoots->get_Count(); ++i) {
    const std::string key = com::CStr(mAORoots->get_Item(com::Variant(i)));
    if (same_text(ReturnQvappPath(key), application)) return key;
  }
  return "";
}

// Other classes give "" whatever their tag holds, so a search by FindParentNode with an ADsClass
// can stop only at these three.
std::string QorvTree::ReturnADsClass(const forms::Node &N) {
  const std::string node_class = NodeClass(&N);
  if (node_class == NC_ADsNode || node_class == NC_APPLICATION || node_class == NC_AO_ROOT) {
    return TagItem(N, tag_ads_class);
  }
  return "";
}

com::Ptr<qv::IFields> QorvTree::ReturnFields(const std::string &Path, std::string &TableName) {
  try {
    // The shared path object must be set first, because both the table name and the fields are
    // read from it.
    mRecordPath->SetPathText(Path);
    std::string selection, row;
    mRecordPath->LevelInfo(0, TableName, selection, row);
    return mQorvObj->ReturnFields(mRecordPath);
  } catch (const com::Error &error) {
    LoaderError(error, {.procedure = "ReturnFields"});
    return nullptr;
  }
}

// Only the first letter of the whole text is raised: "TASK NAME" becomes "Task name".
std::string QorvTree::ProperCase(const std::string &Text) { return com::UCase(Text.substr(0, 1)) + com::LCase(Text.substr(1)); }

}  // namespace qorvtree
