/*
 * Forms the tree of nodes that generation walks: each node has a template, an instance ID, an
 * instance number and variables, and passes its directories, server and generate handle on to its
 * children. AddChild grows the tree, FindChildInstance searches below a node, and ReleaseTree
 * takes the whole tree apart. Parents and children hold counted references to each other, so
 * without ReleaseTree the nodes would keep one another alive. The root is known by its template's
 * class name, not by a missing parent.
 */
#include "instances/AOIObject.h"

#include "com/array.h"
#include "com/create.h"
#include "checked.h"
#include "com/error.h"
#include "model/AOTVariables.h"
#include "templatelib/ao_constants.h"

namespace templatelib {
namespace {

// Braces of a record template's texts that are no variable reference, as the author writes them
// and as they are kept while the tree generates.
constexpr const char *literal_open = "{%";
constexpr const char *literal_close = "%}";
// The text {%x%} is kept as $Asc(123)x$Asc(125).
constexpr const char *escaped_open = "$Asc(123)";
constexpr const char *escaped_close = "$Asc(125)";

com::Variant empty_array(std::vector<com::Bounds> bounds) { return com::Variant(com::Array(com::VarType::Variant, std::move(bounds))); }

}  // namespace

// Each node starts with a fresh GUID as its instance ID, which stays unless put_InstanceID
// replaces it.
AOIObject::AOIObject() {
  record_path_ = com::create<qv::IRecordPath>("QorvCDBObjects.cRecordPath");
  guids_ = com::create<qv::IGuidLib>("QorvLibrary.cGuidLib");
  instance_id_ = guids_->NewGuid();
  strings_ = com::create<qv::IStringProcessing>("QorvLibrary.CStringProcessing");
  files_ = com::create<qv::IFileRoutines>("QorvLibrary.cFileRoutines");
  variables_ = com::make<AOTVariables>();
  file_responses_ = empty_array({{0, 4}, {0, 0}});
  tables_ = empty_array({{0, 0}});
  parent_tables_ = empty_array({{0, 0}});
  table_row_ids_ = empty_array({{0, 0}});
}

AOIObject::~AOIObject() {
  parent_.reset();
  guids_.reset();
  app_object_.reset();
  children_.reset();
  variables_.reset();
  generate_handle_.reset();
  strings_.reset();
  files_.reset();
  server_.reset();
  record_path_.reset();
  located_files_.reset();
}

// The escaped texts are written back into the template's own properties, so every holder of that
// template sees them. Storing the same template again changes nothing, as no literal mark is left
// to replace.
void AOIObject::putref_AppObject(const com::Ptr<qv::I_AOObject> &AO) {
  app_object_ = AO;
  if (!AO) return;
  try {
    if (AO->get_ObjectType() != qv::AOQorvRecord) return;
    for (const char *name : {"RecordFieldValues", "RecordFieldAttributes"}) {
      com::Ptr<qv::I_AOProperty> property = AO->get_Properties()->get_Item(com::Variant(name));
      property->put_Value(strings_->ReplaceAll(property->get_Value(), literal_open, escaped_open));
      property->put_Value(strings_->ReplaceAll(property->get_Value(), literal_close, escaped_close));
    }
  } catch (const com::Error &) {
    // A template without these texts (or without a template) is simply stored.
  }
}

void AOIObject::put_Qvapp(const std::string &qvapp) { qvapp_ = DirectoryAsStored(qvapp); }

void AOIObject::put_Qorv(const std::string &qorv) { qorv_ = DirectoryAsStored(qorv); }

// The root answers with a fixed ID, whatever is stored in instance_id_.
std::string AOIObject::get_InstanceID() const {
  if (app_object_ && app_object_->get_ClassName() == template_root) return instances_root;
  return instance_id_;
}

bool AOIObject::is_root() const {
  return checked(app_object_)->get_ClassName() == template_root;
}

// A child whose template ID is already listed is still returned and set up, but the parent's list
// keeps the earlier one. Without InstanceID the child keeps the GUID from its constructor.
com::Ptr<AOIObject> AOIObject::AddChild(const com::Ptr<qv::I_AOObject> &AO, const com::Ptr<qv::IGeneratedValues> &GenHandle,
                                        const com::Variant &InstanceID) {
  checked(AO);
  com::Ptr<AOIObject> child = checked(children_)->Add(AO, com::Ptr<AOIObject>(this));
  child->ResetInstance();
  // Replaces the handle that the list's Add copied from the parent.
  child->putref_GenerateHandle(GenHandle);
  child->qvapp_ = qvapp_;
  child->qorv_ = qorv_;
  child->server_ = server_;
  // A container starts its own scope; any other child belongs to this node's container.
  child->container_id_ = AO->IsContainer() ? AO->get_ID() : container_id_;
  if (!InstanceID.is_missing()) child->put_InstanceID(com::CStr(InstanceID));
  return child;
}

// Goes depth first: each child is tested, then everything below it, before the next child. Case is
// ignored and the node itself is not tested.
com::Ptr<AOIObject> AOIObject::FindChildInstance(const std::string &ID) const {
  if (!children_) return nullptr;
  for (const com::Ptr<AOIObject> &child : children_->NewEnum()) {
    if (com::StrComp(child->get_InstanceID(), ID, com::Compare::text) == 0) return child;
    if (com::Ptr<AOIObject> found = child->FindChildInstance(ID)) return found;
  }
  return nullptr;
}

void AOIObject::ResetInstance() {
  instance_ = 1;
  while (checked(variables_)->get_Count() > 0) variables_->Remove(com::Variant(int32_t{1}));
}

// Zero means the next number, so instance 1 becomes 2; any other value is taken as it is. At the
// largest int32_t the error comes before instance_ changes.
void AOIObject::SetInstanceNumber(int32_t n) {
  if (n == 0) {
    int32_t next = 0;
    if (__builtin_add_overflow(instance_, 1, &next)) com::raise(com::err::overflow, "AOIObject");
    instance_ = next;
  } else {
    instance_ = n;
  }
  PruneStaticVariables();
}

// Counts the nodes strictly between this one and the root: a child of the root gives 0, a
// grandchild 1. The root itself raises, as it has no parent to start from.
int32_t AOIObject::ReturnDepth() const {
  int32_t depth = 0;
  for (const AOIObject *node = checked(parent_).get(); !node->is_root(); node = checked(node->parent_).get()) ++depth;
  return depth;
}

// May be called on any node, since it climbs to the top first. The local pointer keeps the top
// alive while its children drop their references to it.
void AOIObject::ReleaseTree() {
  com::Ptr<AOIObject> top(this);
  while (top->parent_) top = top->parent_;
  top->take_apart();
}

void AOIObject::take_apart() {
  parent_.reset();
  if (children_) {
    // NewEnum returns a copy of the list, so each child stays alive until its own subtree is done.
    for (const com::Ptr<AOIObject> &child : children_->NewEnum()) child->take_apart();
  }
  children_.reset();
  server_.reset();
}

}  // namespace templatelib
