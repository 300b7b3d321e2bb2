// The prompt service's questions as Qt dialogs: message and input boxes, file dialogs, popup
// menus, and the modal run of the form being shown.
#include "dialogs.h"

#include <QApplication>
#include <QCursor>
#include <QFile>
#include <QFileDialog>
#include <QInputDialog>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>

#include "com/prompt.h"
#include "forms/application.h"
#include "forms/form.h"
#include "text_1252.h"
#include "view_hooks.h"

namespace forms::qt {
namespace {

namespace prompt = com::prompt;

// Answers the prompt service's questions with Qt dialogs that wait for the user. Dialogs is
// installed as the provider at load time; each of its methods first sees whether an application
// can be made and otherwise gives an answer without asking. Styles, filters and texts are
// translated into Qt's terms on the way in, and buttons, paths and menu places back on the way
// out. A Choice ties a Qt button to the answer it stands for, so one table serves both to build a
// message box and to read its result.
struct Choice {
  QMessageBox::StandardButton button;
  int32_t answer;
};

std::vector<Choice> choices(int32_t style) {
  // The low four bits pick the button set: a style of 0x24 gives 4 here and 0x20 in
  // message_box_icon. A value without a case gets OK alone, so the result is never empty and
  // msgbox may call front on it.
  switch (style & 0xF) {
    case prompt::ok_cancel: return {{QMessageBox::Ok, prompt::ok}, {QMessageBox::Cancel, prompt::cancel}};
    case prompt::abort_retry_ignore:
      return {{QMessageBox::Abort, prompt::abort}, {QMessageBox::Retry, prompt::retry}, {QMessageBox::Ignore, prompt::ignore}};
    case prompt::yes_no_cancel:
      return {{QMessageBox::Yes, prompt::yes}, {QMessageBox::No, prompt::no}, {QMessageBox::Cancel, prompt::cancel}};
    case prompt::yes_no: return {{QMessageBox::Yes, prompt::yes}, {QMessageBox::No, prompt::no}};
    case prompt::retry_cancel: return {{QMessageBox::Retry, prompt::retry}, {QMessageBox::Cancel, prompt::cancel}};
    default: return {{QMessageBox::Ok, prompt::ok}};
  }
}

QMessageBox::Icon message_box_icon(int32_t style) {
  switch (style & 0x70) {
    case prompt::icon_critical: return QMessageBox::Critical;
    case prompt::icon_question: return QMessageBox::Question;
    case prompt::icon_exclamation: return QMessageBox::Warning;
    case prompt::icon_information: return QMessageBox::Information;
    default: return QMessageBox::NoIcon;
  }
}

// "Text files (*.txt)|*.txt|All files|*.*" as Qt's filter list; a trailing "||" ends it.
QStringList filters_of(const std::string &filter) {
  QStringList parts = from_1252(filter).split('|');
  QStringList filters;
  // Parts go in pairs of description and patterns, and an odd part at the end is dropped.
  // "Images|*.bmp;*.ico||" splits into four parts and gives the one filter "Images (*.bmp *.ico)";
  // the empty second pair ends the loop.
  for (qsizetype index = 0; index + 1 < parts.size(); index += 2) {
    if (parts[index].isEmpty() && parts[index + 1].isEmpty()) break;
    QString patterns = parts[index + 1];
    patterns.replace(';', ' ');
    filters << parts[index] + " (" + patterns + ")";
  }
  return filters;
}

class Dialogs final : public prompt::DialogProvider {
 public:
  int32_t msgbox(std::string_view text, int32_t style, std::string_view title) override {
    // With nobody to ask, the first button of the set answers: OK for OK/Cancel, Yes for Yes/No.
    if (!ensure_application()) return choices(style).front().answer;
    QMessageBox box(message_box_icon(style), from_1252(title), from_1252(text));
    std::vector<Choice> offered = choices(style);
    QMessageBox::StandardButtons buttons;
    for (const Choice &choice : offered) buttons |= choice.button;
    box.setStandardButtons(buttons);
    size_t default_index = (style & prompt::default_button3) ? 2 : (style & prompt::default_button2) ? 1 : 0;
    // A style can name a button the box lacks: the third of a Yes/No box gives index 2 against a
    // size of 2, and the choice of default is left to Qt.
    if (default_index < offered.size()) box.setDefaultButton(offered[default_index].button);
    if (style & (prompt::system_modal | prompt::foreground)) box.setWindowFlag(Qt::WindowStaysOnTopHint);
    int pressed = box.exec();
    for (const Choice &choice : offered) {
      if (choice.button == pressed) return choice.answer;
    }
    // Closed without a button: Cancel where the box has one, else its only button.
    for (const Choice &choice : offered) {
      if (choice.answer == prompt::cancel) return prompt::cancel;
    }
    return offered.size() == 1 ? offered.front().answer : prompt::no;
  }

  std::optional<std::string> input(std::string_view text, std::string_view title,
                                   std::string_view default_text) override {
    if (!ensure_application()) return std::nullopt;
    bool ok = false;
    QString typed = QInputDialog::getText(QApplication::activeWindow(), from_1252(title), from_1252(text),
                                          QLineEdit::Normal, from_1252(default_text), &ok);
    // Cancelling gives no value, which keeps it apart from an empty text confirmed with OK.
    if (!ok) return std::nullopt;
    return to_1252(typed);
  }

  std::optional<std::string> file(const prompt::FileQuestion &question) override {
    if (!ensure_application()) return std::nullopt;
    QFileDialog dialog(QApplication::activeWindow(), from_1252(question.title),
                       QFile::decodeName(question.directory.c_str()));
    dialog.setAcceptMode(question.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // Saving accepts a name that doesn't exist yet, and so does opening unless flag 0x1000 is set.
    dialog.setFileMode(question.save || !(question.flags & 0x1000) ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    QStringList filters = filters_of(question.filter);
    if (!filters.isEmpty()) dialog.setNameFilters(filters);
    if (!question.default_extension.empty()) dialog.setDefaultSuffix(from_1252(question.default_extension));
    if (!question.default_name.empty()) dialog.selectFile(QFile::decodeName(question.default_name.c_str()));
    // Qt asks before overwriting unless told not to, so the option is set when flag 0x2 is
    // missing.
    if (!(question.flags & 0x2)) dialog.setOption(QFileDialog::DontConfirmOverwrite);
    if (question.flags & 0x4) dialog.setOption(QFileDialog::ReadOnly, false);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    // Paths are the file system's bytes.
    return QFile::encodeName(dialog.selectedFiles().front()).toStdString();
  }

  std::optional<int32_t> menu(const std::vector<std::string> &items) override {
    if (!ensure_application()) return std::nullopt;
    QMenu popup;
    std::vector<QAction *> actions;
    for (const std::string &item : items) {
      // A separator takes a place in actions too, so that places match items: in "Open", "-",
      // "Quit" the last answers 3.
      actions.push_back(item == "-" ? popup.addSeparator() : popup.addAction(from_1252(item)));
    }
    // exec returns null when the menu is dismissed; that matches no action, and the loop falls
    // through to no answer.
    QAction *chosen = popup.exec(QCursor::pos());
    for (size_t index = 0; index < actions.size(); ++index) {
      if (actions[index] == chosen) return static_cast<int32_t>(index + 1);
    }
    return std::nullopt;
  }

  prompt::FormAnswer form(const prompt::FormQuestion &question) override {
    std::vector<Form *> &running = views::modal_forms();
    // The answer is settled before the form runs and returned unchanged afterwards: the cancel
    // button, or close_box without one, with the fields as they were asked.
    prompt::FormAnswer answer{question.cancel_button.value_or(prompt::close_box), question.fields};
    // Only the form on top of the modal stack may run, and only if the question names it. The
    // empty test comes first because back needs an element.
    if (running.empty() || running.back()->Name() != question.name || !ensure_application()) return answer;
    views::run_modal(*running.back());
    return answer;
  }
};

// Installed when the library loads, where the display's dialogs answer.
const bool installed_at_load = [] {
  // Runs while the library's static objects are initialised; the constant exists only to have an
  // initialiser. If dialogs_answer says no, the provider is set to null.
  install_dialogs(dialogs_answer());
  return true;
}();

}  // namespace

void install_dialogs(bool install) {
  prompt::set_dialog_provider(install ? std::make_shared<Dialogs>() : nullptr);
}

}  // namespace forms::qt
