// The instance folder of an application: the objects instantiated below the application or
// below one instance, and the numbered instances of an object, in order of their numbers. Their
// texts and tooltips are lists of field names that the user keeps as properties of the folder's
// node class.
#include "ao_keys.h"
#include "com/basic.h"
#include "host/QorvTree.h"
#include "host/passing_over.h"

namespace qorvtree {
namespace {

// Nothing is caught here. An error while reading a property makes AddAOInstanceObjectNode give up
// its node, but it passes out of AddAOInstanceNodes, which reads its properties outside its try
// block.
std::string node_class_property(const com::Ptr<qv::INodeClass> &node_class, const char *name) {
  return node_class->get_Properties()->get_Item(com::Variant(name))->get_Value();
}

// An object's icon: its template's instance icon, else its class icon, else its node class's
// for the class name.
com::Variant instance_object_image(const com::Ptr<qv::IAOObject> &ao, const com::Ptr<qv::INodeClass> &node_class,
                                   bool opened) {
  std::string image = opened ? ao->get_InstanceOpenedIcon() : ao->get_InstanceClosedIcon();
  // The closed and opened images fall back separately, so a template with only one instance icon
  // takes the other from its class.
  if (image.empty()) image = opened ? ao->get_ClassOpenedIcon() : ao->get_ClassClosedIcon();
  if (image.empty()) image = opened ? node_class->OpenedIcon(ao->get_ClassName()) : node_class->ClosedIcon(ao->get_ClassName());
  return com::Variant(image);
}

}  // namespace

// The node's key is the only source of what to list: ParseAOIKey splits it into an object id and
// an instance number, and the server is asked for the objects below that pair. A null list adds
// nothing. AddAOInstanceObjectNode swallows its own errors, so an object whose node fails does not
// stop the ones after it.
void QorvTree::ExpandAOInstanceFolder(const std::string &NodeKey) {
  ConnectAOServer();
  const std::string application = ReturnQvappPath(NodeKey);
  com::Ptr<forms::INode> none;
  com::Variant no_application = com::Variant::missing(), id, number;
  ParseAOIKey(none, NodeKey, no_application, id, number);
  com::Ptr<qv::IAOIObjects> objects = mAOServer->ReturnIChildren(application, com::CStr(id), com::CLng(number));
  if (!objects) return;
  for (int32_t i = 1; i <= objects->get_Count(); ++i) {
    AddAOInstanceObjectNode(NodeKey, objects->get_Item(com::Variant(i)));
  }
}

// Builds the node in two phases around mCurrentNodeClass: first the folder's class, which holds
// the user's field lists and delimiter, then the object's own class for the tag and icons. Returns
// nullptr when any part raises a com::Error or the tree adds no node.
forms::Node *QorvTree::AddAOInstanceObjectNode(const std::string &ParentKey, const com::Ptr<qv::IAOIObject> &AOIObj) {
  forms::Node *added = nullptr;
  try {
    const std::string key = ParentKey + ao_separator + AOIObj->get_InstanceID();
    mCurrentNodeClass = mNodeClasses->Item(NC_AOINSTANCE_FOLDER);
    // The delimiter, tooltip and text must be read before mCurrentNodeClass changes below, because
    // these properties belong to the folder's class and not to the object's.
    const std::string delimiter = node_class_property(mCurrentNodeClass, "Delimiter");
    const std::string tooltip =
        FormatAONodeText(AOIObj, node_class_property(mCurrentNodeClass, "Object Tooltip"), delimiter, nullptr);
    const std::string text =
        FormatAONodeText(AOIObj, node_class_property(mCurrentNodeClass, "Object Display"), delimiter, nullptr);
    com::Variant own_kind = com::Variant::missing();
    mCurrentNodeClass = mNodeClasses->Item(AOIObj->ReturnInstantiatedNodeClass(own_kind));
    const com::Ptr<qv::IAOObject> ao = AOIObj->get_AppObject();
    added = AddNodeToTree(com::Variant(ParentKey), com::Variant(forms::tvw_child), com::Variant(key), com::Variant(text),
                          BuildNodeTag(mCurrentNodeClass, true, ao->get_ClassName(), "", "", "", tooltip, ""),
                          instance_object_image(ao, mCurrentNodeClass, false),
                          instance_object_image(ao, mCurrentNodeClass, true), false);
  } catch (const com::Error &) {
    return nullptr;
  }
  if (added == nullptr) return nullptr;
  // Its instances are listed when the user opens it.
  passing_over([&] {
    // The node is already in the tree, so an error here costs only the placeholder and the
    // unloaded mark, and the node is still returned.
    if (AOIObj->get_InstanceDataAvailable()) {
      AddPlaceHolder(added);
      MarkNodeUnloaded(*added);
    }
  });
  return added;
}

// Adds one numbered instance among its siblings by number. With children 1, 3 and 5, number 4
// walks back from 5 to 3 and goes in after 3, number 0 goes in before 1, and number 6 is appended.
// The walk relies on the children already being in ascending order.
forms::Node *QorvTree::AddAOInstanceNodes(const std::string &ParentKey, const com::Ptr<qv::IAOInstance> &Instance,
                                          const com::Ptr<qv::IAOIObject> &AOIObj) {
  const com::Ptr<qv::INodeClass> marker = mNodeClasses->Item(NC_INSTANCE_MARKER);
  const com::Ptr<qv::INodeClass> folder = mNodeClasses->Item(NC_AOINSTANCE_FOLDER);
  com::Variant closed, opened;
  // A disabled instance shows the same icon whether closed or opened.
  if (Instance->get_InstanceDisabled() != 0) {
    closed = opened = com::Variant(node_class_property(marker, "Disabled Icon"));
  } else {
    closed = com::Variant(marker->ClosedIcon(""));
    opened = com::Variant(marker->OpenedIcon(""));
  }
  const std::string delimiter = node_class_property(folder, "Delimiter");
  const std::string text = FormatAONodeText(AOIObj, node_class_property(folder, "Instance Display"), delimiter, Instance);
  const std::string tooltip =
      FormatAONodeText(AOIObj, node_class_property(folder, "Instance Tooltip"), delimiter, Instance);
  const int32_t n = Instance->get_InstanceNumber();
  const std::string number = std::to_string(n);
  mCurrentNodeClass = marker;
  // The tag names the class together with the number, so instance 3 of a class Pump is tagged
  // Pump(3).
  const com::Variant tag = BuildNodeTag(marker, false, AOIObj->get_AppObject()->get_ClassName() + "(" + number + ")",
                                        "", "", "", tooltip, "");
  const std::string key = ParentKey + ao_separator + number;
  auto add_beside = [&](const std::string &relative, int16_t relationship) {
    return AddNodeToTree(com::Variant(relative), com::Variant(relationship), com::Variant(key), com::Variant(text), tag,
                         closed, opened, true);
  };
  // The number a child stands for; the placeholder and any key not ending in a number count 0.
  auto number_of = [&](forms::Node *child) {
    com::Ptr<forms::INode> none;
    com::Variant no_application = com::Variant::missing(), no_key = com::Variant::missing(), instance;
    ParseAOIKey(none, child->get_Key(), no_application, no_key, instance);
    return com::CLng(instance);
  };
  forms::Node *added = nullptr;
  try {
    forms::Node &parent = tree().get_Nodes().Item(com::Variant(ParentKey));
    forms::Node *first = parent.Child();
    // With the key already in the tree or no child to compare with, no place is searched for and
    // the node is added as a plain child.
    if (tree().get_Nodes().find(key) != nullptr || first == nullptr) {
      added = add_beside(ParentKey, forms::tvw_child);
    } else if (n < number_of(first)) {
      added = add_beside(first->get_Key(), forms::tvw_previous);
    } else {
      forms::Node *last = first->LastSibling();
      // Siblings with an equal or greater number are stepped over from the end. If only a
      // placeholder stands there, it counts 0, so instance 1 stops at it at once and is appended.
      forms::Node *smaller = last;
      while (smaller != nullptr && number_of(smaller) >= n) smaller = smaller->Previous();
      added = smaller == nullptr || smaller == last ? add_beside(ParentKey, forms::tvw_child)
                                                    : add_beside(smaller->get_Key(), forms::tvw_next);
    }
  } catch (const com::Error &) {
  }
  // An error while the place was sought, or an insertion that gave no node, ends in one more try
  // as the last child: a node out of order is preferred to none. An error from this call reaches
  // the caller.
  return added != nullptr ? added : add_beside(ParentKey, forms::tvw_child);
}

// On an object node (no instance) the instance fields contribute nothing, so that a list meant
// for instances does not lose the object's node.
std::string QorvTree::FormatAONodeText(const com::Ptr<qv::IAOIObject> &AOIObj, const std::string &FieldList,
                                       const std::string &Delimiter, const com::Ptr<qv::IAOInstance> &Instance) {
  // Each recognised field adds its value and a delimiter, and the trailing delimiter is taken off
  // at the end. With the list CLASSNAME,INSTANCENUMBER, the delimiter " - ", class Pump, member A
  // and instance 2, the text is "Pump(A) - Instance 2"; without an instance it is "Pump(A)". Field
  // names must match in upper case.
  std::string text;
  for (const std::string &field : SplitText(FieldList, ",")) {
    std::string part;
    if (field == "CLASSNAME") {
      const com::Ptr<qv::IAOObject> ao = AOIObj->get_AppObject();
      part = ao->get_ClassName();
      if (!com::Trim(ao->get_Member()).empty()) part += "(" + ao->get_Member() + ")";
    } else if (field == "CLASSDESCRIPTION") {
      part = AOIObj->get_AppObject()->get_Description();
    } else if (field == "IOBJECTNAME") {
      part = AOIObj->get_InstanceBaseName();
    } else if (field == "IOBJECTDESCRIPTION") {
      part = AOIObj->get_GroupDescription();
    } else if (field == "INSTANCEKEY" && Instance) {
      part = Instance->get_InstanceKey();
    } else if (field == "INSTANCEDESCRIPTION" && Instance) {
      part = Instance->get_InstanceDescription();
    } else if (field == "INSTANCENUMBER" && Instance) {
      part = "Instance " + std::to_string(Instance->get_InstanceNumber());
    } else {
      // Skipping here also skips the delimiter, so an unknown field leaves no gap. A known field
      // with an empty value still adds its delimiter.
      continue;
    }
    text += part + Delimiter;
  }
  return mStringProcessing->RemoveTrailingDelimiter(text, com::Variant(Delimiter));
}

}  // namespace qorvtree
