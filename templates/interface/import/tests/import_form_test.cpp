// The import dialog as a form: a scripted answer that checks nodes by key, the way from the
// server's import to the dialog, and a picture of the loaded dialog.
#include <cstdlib>

#include "forms/application.h"
#include "import_source.h"
#include "templatelib/import_objects_form.h"

namespace importtest {
namespace {

class ImportForm : public ImportTest {
 protected:
  // Offscreen unless a platform is named (a picture on a display server).
  static void SetUpTestSuite() { setenv("QT_QPA_PLATFORM", "offscreen", 0); }
  ImportForm() { make_source(); }
  static bool checked(templatelib::frmImportObjects &dialog, const char *key) {
    return dialog.Tree.get_Nodes().Item(com::Variant(key)).get_Checked();
  }
};

TEST_F(ImportForm, AScriptedAnswerChecksNodesAsAUserDoesBeforeItsButtonIsPressed) {
  auto dialog = load(source_database());
  environment_.write_script(
      {"form frmImportObjects 1 Tree(TemplateLibAppObjRoot||{A1})=1 Tree(NoSuchNode)=1 "
       "Tree(TemplateLibAppObjRoot||{A1}||{R1}m1)=0"});
  dialog->Show(forms::vb_modal);
  EXPECT_FALSE(dialog->get_Visible());
  EXPECT_TRUE(checked(*dialog, A1));
  EXPECT_TRUE(checked(*dialog, "TemplateLibConfigObjRoot||{R1}"));
  EXPECT_TRUE(checked(*dialog, "TemplateLibAppObjRoot||{A3}||{R1}"));
  // The uncheck was refused, and the mouse-up put the mark back.
  EXPECT_TRUE(checked(*dialog, "TemplateLibAppObjRoot||{A1}||{R1}m1"));
  EXPECT_EQ(1u, asked("msgbox \"This object is required by "));
  // OK imported what was checked and hid the dialog.
  EXPECT_EQ(1u, asked("form frmImportObjects"));
  EXPECT_EQ(Rows({"{A1}"}), rows(database(), "SELECT ID FROM ClassDefinitions WHERE ID = '{A1}'"));
}

TEST_F(ImportForm, TheServersImportShowsTheDialogOnTheFile) {
  const templatelib::ImportObjectsDialogFactory before = templatelib::SetImportObjectsDialogFactory({});
  templatelib::InstallImportObjectsDialog();
  environment_.write_script({"form frmImportObjects 0"});
  server_->ImportTemplateLib(app_, source_database());
  templatelib::SetImportObjectsDialogFactory(before);
  EXPECT_EQ(1u, asked("form frmImportObjects"));
  EXPECT_EQ(0u, asked("file "));
}

TEST_F(ImportForm, APictureOfTheLoadedDialogWithAnApplicationObjectChecked) {
  auto dialog = load(source_database());
  forms::Node &a1 = dialog->Tree.get_Nodes().Item(com::Variant(A1));
  dialog->Tree.user_click_check(a1);
  for (const char *key : {"TemplateLibTVarsRoot", "TemplateLibConfigObjRoot", "TemplateLibAppObjRoot", A1}) {
    dialog->Tree.get_Nodes().Item(com::Variant(key)).put_Expanded(true);
  }
  dialog->Show(forms::vb_modeless);
  forms::DoEvents();
  ASSERT_TRUE(forms::save_picture(*dialog, QV_IMPORT_DIALOG_PICTURE));
  EXPECT_GT(std::filesystem::file_size(QV_IMPORT_DIALOG_PICTURE), 1000u);
  dialog->Unload();
}

}  // namespace
}  // namespace importtest
