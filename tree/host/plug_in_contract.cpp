// The tree's answers to the workbench as one of its plug-ins and as its product: one property,
// the namespace path of the branch to show, and Show, which loads it. A namespace container
// fills itself with its children when it is first expanded.
#include "com/array.h"
#include "com/basic.h"
#include "com/enumerator.h"
#include "com/prompt.h"
#include "content/node_classes.h"
#include "host/namespace.h"
#include "localization/localization_functions.h"
#include "QorvTree.h"
#include "passing_over.h"

namespace qorvtree {
namespace {

constexpr char ads_path_property[] = "ADSPATH";

bool is_ads_path_property(const std::string &name) { return com::UCase(name) == ads_path_property; }

}  // namespace

void QorvTree::ClearProperties() { mPlugInADsPath.clear(); }
float QorvTree::DesiredHeightTwips() { return mDesiredHeight; }
float QorvTree::DesiredWidthTwips() { return mDesiredWidth; }
std::string QorvTree::GetLastError() { return ""; }

// The path actually loaded last, by either Show; "" before the first.
com::Variant QorvTree::GetProperty(const std::string &name) {
  return is_ads_path_property(name) ? com::Variant(mLoadedADsPath) : com::Variant();
}

com::Variant QorvTree::GetRequiredPropertiesList() {
  com::Array names(com::VarType::Variant, {{0, 0}});
  names.set({0}, com::Variant(ads_path_property));
  return com::Variant(std::move(names));
}

int32_t QorvTree::get_hWnd() { return surface_ ? surface_->control.hWnd() : 0; }

// A value that is no text raises its conversion error before anything is kept.
void QorvTree::SetProperty(const std::string &name, const com::Variant &value) {
  if (is_ads_path_property(name)) mPlugInADsPath = com::CStr(value);
}

int32_t QorvTree::SetObject(const com::Ptr<com::IDispatch> &) { return 0; }

int32_t QorvTree::Show() {
  std::string no_parent;
  LoadADsPath(mPlugInADsPath, no_parent);
  return 0;
}

// The tree may always be unloaded, and never takes part in synchronisation.
void QorvTree::QueryUnload(int32_t &cancel, int32_t) { cancel = 0; }
void QorvTree::QuerySynchronize(int32_t &cancel, const std::string &, int32_t) { cancel = 1; }
void QorvTree::DoSynchronize() {}
std::string QorvTree::get_CaptionTemplateString() { return ""; }
void QorvTree::put_CaptionTemplateString(const std::string &) {}

std::string QorvTree::get_ProductADsPath() { return mProductADsPath; }
void QorvTree::put_ProductADsPath(const std::string &value) { mProductADsPath = value; }

void QorvTree::ShowProduct() {
  std::string no_parent;
  LoadADsPath(mProductADsPath, no_parent);
}

// The frame stays for the commands that open plug-in windows; anything else leaves the tree
// without one.
void QorvTree::SetCWFrame(const com::Ptr<com::IDispatch> &frame) {
  try {
    if (com::Ptr<qv::ICWFrame> host_frame = com::query<qv::ICWFrame>(frame)) {
      mFrame = host_frame;
    } else {
      com::prompt::msgbox(localization::LoadModuleString(module, 1000), com::prompt::icon_critical);
    }
  } catch (const com::Error &error) {
    com::prompt::msgbox(localization::LoadModuleString(module, 1001, "\r\n", error.description()),
                        com::prompt::icon_exclamation);
  }
}

// A binding error reaches the caller as it stands; the path is kept only once it named an object.
void QorvTree::LoadADsPath(const std::string &AdsPath, std::string &parentkey) {
  std::string path = AdsPath;
  if (!path.ends_with("//") && path.ends_with("/")) path.pop_back();
  com::Ptr<qv::IADs> object = host::bind_object(path);
  if (!object) return;
  mLoadedADsPath = path;
  const std::string ads_class = com::UCase(object->get_Class());
  if (ads_class == "QVAPP") {
    LoadADsChildren(object, "", false);
  } else if (ads_class == "APPOBJECTS") {
    bool use_root = true, mask_template_vars = false;
    std::string at_top;
    LoadAOTree(use_root, mask_template_vars, at_top, "");
  } else {
    LoadADsChildren(object, parentkey, false);
  }
}

// Every failing step is passed over; the node counts as loaded whatever happened.
void QorvTree::ExpandADsNode(forms::Node &N) {
  if (NodeClass(&N) == NC_ADsNode) {
    const std::string key = N.get_Key();
    passing_over([&] { RemoveNode(tree().get_Nodes().find(key + level_separator + placeholder_name)); });
    com::Ptr<qv::IADsContainer> container;
    passing_over([&] { container = com::query<qv::IADsContainer>(host::bind_object(key)); });
    if (container) {
      passing_over([&] {
        surface_->control.put_MousePointer(forms::pointer_hourglass);
        com::Ptr<com::IEnumVariant> children = container->get_NewEnum();
        for (;;) {
          com::Variant batch;
          int32_t fetched = 0;
          const com::HResult more = children->Next(16, batch, fetched);
          for (int32_t i = 0; i < fetched; ++i) {
            passing_over([&] { LoadADsChildren(com::query<qv::IADs>(batch.array().at(i).object()), key, false); });
          }
          if (more != com::S_OK) break;
        }
      });
      passing_over([&] { surface_->control.put_MousePointer(forms::pointer_default); });
    }
  }
  passing_over([&] { MarkNodeLoaded(N); });
}

}  // namespace qorvtree
