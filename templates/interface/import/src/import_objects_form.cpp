// The import dialog's form: its controls and their places, its start and load, the scripted
// answer that checks nodes by key, and the factory through which the server makes it.
#include "templatelib/import_objects_form.h"

#include <memory>
#include <string>

#include "com/create.h"
#include "frmImportObjects.h"
#include "model/AOObjects.h"
#include "model/AOTVariables.h"
#include "templatelib/ao_constants.h"

namespace templatelib {
namespace {

constexpr int32_t margin = 100;

}  // namespace

frmImportObjects::frmImportObjects() : Form("frmImportObjects") {
  answer_buttons = "cmdOKCancel";
  mObjects = com::make<AOObjects>();
  mTVariables = com::make<AOTVariables>();
  mImportTVariables = com::make<AOTVariables>();
  mVariableActions = com::make<com::Collection>();
  mDeclined = com::make<com::Collection>();
  mNodeClasses = com::create<qv::INodeClasses>("QorvContextMenus.QorvNodeClasses");
  mNodeClasses->Load(qv::machine_hive, node_classes_key);
  mStringProcessing = com::create<qv::IStringProcessing>("QorvLibrary.CStringProcessing");
  mFileRoutines = com::create<qv::IFileRoutines>("QorvLibrary.cFileRoutines");
  // A refused click is handled in two steps: NodeCheck records the state to restore, and MouseUp
  // puts it back.
  Tree.NodeCheck = [this](forms::Node &node) { Tree_NodeCheck(node); };
  Tree.MouseUp = [this](int16_t button, int16_t shift, int32_t x, int32_t y) { Tree_MouseUp(button, shift, x, y); };
  // Both buttons bear the name cmdOKCancel and share one handler, told apart by the index, 0 or 1.
  cmdCancel.Click = [this] { cmdOKCancel_Click(0); };
  cmdOK.Click = [this] { cmdOKCancel_Click(1); };
}

void frmImportObjects::design() {
  put_Caption("Import Application Objects");
  Move(0, 0, 6360, 7200);
  StartUpPosition = forms::start_centre_owner;
  Tree.Checkboxes = true;
  Tree.put_Font(forms::Font{.Name = "Tahoma"});
  cmdOK.put_Caption("OK");
  cmdCancel.put_Caption("Cancel");
  cmdOK.Move(0, 0, 1095, 375);
  cmdCancel.Move(0, 0, 1095, 375);
  ProgressBar1.put_Visible(false);
  set_cancel_button(&cmdCancel);
  // The moves above only give the buttons their size; Form_Resize reads it to place them, so it
  // comes last.
  Form_Resize();
}

void frmImportObjects::Form_Load() {
  Tree.get_Nodes().Clear();
  // The pointer may lead to a node that was just cleared.
  mResetNode = nullptr;
  const com::Ptr<qv::IQorvIcons> icons = com::create<qv::IQorvIcons>("QorvLibrary.cQorvIcons");
  forms::ListImages &images = imlIcons.get_ListImages();
  // Filled once; a later load finds the images there and does not add their keys a second time.
  if (images.Count() == 0) {
    for (int32_t i = 1; i <= icons->get_Count(); ++i) {
      images.Add(0, icons->get_Key(i), forms::Picture{icons->get_Picture(i)});
    }
  }
  imlIcons.MaskColor = icons->get_MaskColor();
  Tree.put_ImageList(&imlIcons);
  AddRootFolders();
}

void frmImportObjects::Form_Resize() {
  const int32_t width = get_ScaleWidth(), height = get_ScaleHeight();
  // With a scale of 6000 by 7000 and buttons of 1095 by 375, the tree is 5800 wide and 6325 high,
  // Cancel stands at 4805, 6525, OK at 3610, and the progress bar is 3410 wide, so one margin
  // stays between neighbours.
  Tree.Move(margin, margin, width - 2 * margin, height - 3 * margin - cmdCancel.get_Height());
  cmdCancel.Move(width - margin - cmdCancel.get_Width(), height - cmdCancel.get_Height() - margin);
  cmdOK.Move(cmdCancel.get_Left() - cmdCancel.get_Width() - margin, cmdCancel.get_Top());
  ProgressBar1.Move(margin, cmdCancel.get_Top(), cmdOK.get_Left() - 2 * margin, cmdCancel.get_Height());
}

void frmImportObjects::Form_Unload(int16_t &) { mResetNode = nullptr; }

void frmImportObjects::set_prompt_field(const std::string &name, const std::string &value) {
  constexpr std::string_view tree_field = "Tree(";
  // "Tree(abc)" has 9 characters and gives the key "abc"; "Tree()" has 6, names no key and goes to
  // the base form like any other field.
  if (name.size() <= tree_field.size() + 1 || name.compare(0, tree_field.size(), tree_field) != 0 ||
      name.back() != ')') {
    Form::set_prompt_field(name, value);
    return;
  }
  forms::Node *node = Tree.get_Nodes().find(name.substr(tree_field.size(), name.size() - tree_field.size() - 1));
  if (node == nullptr) return;
  // A click toggles the box, so it is made only when the state differs from the wanted one. The
  // mouse-up follows in either case and carries out a refusal the click may have met.
  if (node->get_Checked() != (value != "0")) Tree.user_click_check(*node);
  Tree.user_mouse(forms::MouseAction::up, forms::button_left, 0, 0, 0);
}

void InstallImportObjectsDialog() {
  SetImportObjectsDialogFactory([] { return std::make_unique<frmImportObjects>(); });
}

}  // namespace templatelib
