// Before instances are generated: whether the destination is an application at all, and the
// values of the variables to be asked for, first on the template's own property page, then in
// the generic prompt dialog for whatever the page left.
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "com/array.h"
#include "com/basic.h"
#include "com/error.h"
#include "forms/application.h"
#include "instances/AOIObject.h"
#include "model/AOObjectServer.h"
#include "promptforms/frmHTMLDialog.h"
#include "promptforms/frmWebPage.h"
#include "templatelib/library_text.h"

namespace templatelib {
namespace {

// The last index of the columns of a prompt or answer array; 0 for anything else.
int32_t columns_of(const com::Variant &array) {
  if (!array.is_array() || array.array().dimensions() != 2) return 0;
  return array.array().ubound(2);
}

// Hands each answer naming a variable of G's template to G as that variable's value.
void apply_answers(const com::Variant &answers, const com::Ptr<AOIObject> &G) {
  const com::Ptr<qv::I_AOObject> AO = G->get_AppObject();
  for (int32_t i = 1; i <= columns_of(answers); ++i) {
    com::Ptr<qv::I_AOTVariable> variable = AO->FindVariable(com::CStr(answers.array().get({1, i})));
    if (variable) G->LocateVariableFiles(variable, answers.array().get({2, i}));
  }
}

}  // namespace

bool AOObjectServer::CheckDestinationQvapp(const std::string &Qvapp) {
  if (Files->FileExists(Qvapp + "\\qvapp.id")) return true;
  ReportError(library_text(1095, Qvapp), "CheckDestinationQvapp", 999);
  return false;
}

com::Variant AOObjectServer::ShowPromptDialog(com::Variant &Prompts, bool &Cancelled) {
  if (columns_of(Prompts) <= 0) return com::Variant();
  com::Variant elements;
  const std::string page = HTML->BuildPromptPage(HostClientDirectory(), Prompts, elements);
  frmHTMLDialog &dialog = frmHTMLDialog::instance();
  dialog.put_FieldArray(Prompts);
  dialog.LoadPage(page);
  forms::Screen::put_MousePointer(forms::pointer_default);
  dialog.Show(forms::vb_modal);
  forms::DoEvents();
  Cancelled = dialog.get_ButtonPushed() == 0;
  return dialog.get_AnswerArray();
}

bool AOObjectServer::PromptForVariableValues(com::Variant &Prompts, const com::Ptr<AOIObject> &G,
                                             bool &PageCancelled) {
  if (PropertyPageExists(G->get_AppObject())) {
    if (!ShowPropertyPage(Prompts, G, PageCancelled)) return false;
  } else {
    PageCancelled = false;
  }
  if (columns_of(Prompts) <= 0) return true;
  bool cancelled = false;
  com::Variant answers = ShowPromptDialog(Prompts, cancelled);
  if (cancelled) return false;
  apply_answers(answers, G);
  return true;
}

bool AOObjectServer::PropertyPageExists(const com::Ptr<qv::I_AOObject> &AO) {
  const std::string page = PropertyPagePath(AO->get_Qvapp(), AO, "");
  return !page.empty() && Files->FileExists(page);
}

bool AOObjectServer::ShowPropertyPage(com::Variant &Prompts, const com::Ptr<AOIObject> &G, bool &PageCancelled) {
  WebPageForm &page = PageDialog != nullptr ? *PageDialog : frmWebPage::instance().logic();
  bool confirmed = false;
  try {
    const com::Ptr<qv::I_AOObject> AO = G->get_AppObject();
    page.SetForm(Prompts, PropertyPagePath(AO->get_Qvapp(), AO, ""));
    page.ShowOnTop();
    while (page.get_Visible()) {
      forms::DoEvents();
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    if (page.get_ButtonPushed() == 1) {
      com::Variant answers = page.AnswerArray("AOHTML_");
      // The generic dialog then asks only for what the page did not answer.
      std::vector<int32_t> unanswered;
      for (int32_t i = 1; i <= columns_of(Prompts); ++i) {
        if (Strings->FindInRow(answers, 1, com::CStr(Prompts.array().get({1, i}))) <= 0) unanswered.push_back(i);
      }
      com::Array left(com::VarType::Variant, {{0, 2}, {0, static_cast<int32_t>(unanswered.size())}});
      for (int32_t k = 1; k <= static_cast<int32_t>(unanswered.size()); ++k) {
        for (int32_t row : {1, 2}) left.set({row, k}, Prompts.array().get({row, unanswered[k - 1]}));
      }
      Prompts = com::Variant(std::move(left));
      apply_answers(answers, G);
      confirmed = true;
    } else {
      PageCancelled = true;
    }
  } catch (const com::Error &) {
    // A page that fails confirms nothing; the caller stops as after a cancel.
  }
  try {
    page.Unload();
  } catch (const com::Error &) {
  }
  return confirmed;
}

}  // namespace templatelib
