// The node's copies of the template's variables, and the data files of the file-fed ones: found
// where the variable keeps it, in an answer remembered for the instance, through the variable
// whose file it shares, or by asking the user. Every step that fails is passed over, so that a
// missing outside object or a failing server call never stops a generation; only the user's
// cancel does.
#include <functional>
#include <string>

#include "com/basic.h"
#include "com/error.h"
#include "checked.h"
#include "com/prompt.h"
#include "instances/AOIObject.h"
#include "templatelib/ao_constants.h"
#include "templatelib/library_text.h"

namespace templatelib {
namespace {

constexpr int32_t numeric_series = 1;
constexpr int32_t text_file = 2;
constexpr int32_t spreadsheet = 3;
constexpr int32_t database_query = 4;
constexpr int32_t constant = 5;
constexpr int32_t function = 6;

struct FileDialogTexts {
  int32_t extension, title;
};
FileDialogTexts dialog_texts(int32_t kind) { return kind == spreadsheet ? FileDialogTexts{1062, 1063} : FileDialogTexts{1067, 1068}; }

// Runs a step; one that fails is left.
void step(const std::function<void()> &action) {
  try {
    action();
  } catch (const com::Error &) {
  }
}

// Runs a test; one that fails counts as held.
bool test(const std::function<bool()> &condition) {
  try {
    return condition();
  } catch (const com::Error &) {
    return true;
  }
}

bool is_relative(const std::string &path) {
  if (path.empty() || path[0] == '/' || path[0] == '\\') return false;
  return !(path.size() >= 2 && path[1] == ':');
}

}  // namespace

bool AOIObject::LocateVariableFiles(const com::Ptr<qv::I_AOTVariable> &TV, const com::Variant &Value) {
  // Without a variable there is no kind to deal with.
  if (!TV) return true;
  if (!Value.is_missing()) {
    try {
      com::Ptr<qv::I_AOTVariable> copy = variables_->get_Item(com::Variant(TV->get_ID()));
      if (copy) {
        copy->put_Value(com::CStr(Value));
        return true;
      }
    } catch (const com::Error &) {
    }
  }
  int32_t kind = -1;
  step([&] { kind = TV->get_DataSource()->get_Kind(); });

  com::Ptr<qv::I_AOTVariable> copy;
  auto add_copy = [&](const com::Variant &value) {
    step([&] {
      copy = variables_->Add(TV->get_Name(), com::Variant(TV->get_ID()), value, TV->get_DataSource(),
                             TV->get_Presentation(), TV->get_Description());
    });
  };
  switch (kind) {
    case entered_value:
    case constant:
      add_copy(Value);
      return true;
    case numeric_series:
    case database_query:
    // A function is valued from its settings like a series or a query (its generated value
    // answers that it has no data, so the instance stops there rather than guessing).
    case function:
      add_copy(com::Variant(""));
      return true;
    case text_file:
    case spreadsheet:
      if (!locate_data_file(TV, kind)) return false;
      add_copy(com::Variant(""));
      // The reader takes the very file that was tested, whatever the current directory is.
      if (copy) step([&] { copy->get_DataSource()->put_FileName(data_file_path(TV->get_DataSource()->get_FileName(), kind)); });
      return true;
    default:
      return true;
  }
}

bool AOIObject::locate_data_file(const com::Ptr<qv::I_AOTVariable> &TV, int32_t kind) {
  const com::Ptr<qv::ITemplateReplication> source = TV->get_DataSource();
  auto file_name = [&] { return checked(source)->get_FileName(); };
  auto set_file_name = [&](const std::string &path) { step([&] { checked(source)->put_FileName(path); }); };
  auto remember = [&](const std::string &owner, const std::string &path, const std::string &name) {
    step([&] { checked(server_)->RememberUserResponse(qvapp_, instance_id_, owner, qv::AOUserResponseFile, path, name, ""); });
  };
  // The answer remembered for TV when its file is there, else the no-value marker.
  auto remembered = [&] {
    std::string answer = FindFileResponse(com::Variant(TV->get_ID()), qv::AOUserResponseFile);
    if (answer == no_value_marker || test([&] { return !data_file_exists(answer, kind); })) {
      return std::string(no_value_marker);
    }
    return answer;
  };

  const bool prompt_for_file = test([&] { return com::CDbl(com::Variant(checked(source)->get_PromptForFile())) == 1; });
  std::string same_file_as;
  step([&] { same_file_as = checked(source)->get_UseSameFileAs(); });

  if (prompt_for_file) {
    std::string r = remembered();
    if (r == no_value_marker) r = choose_data_file(TV, kind);
    if (com::Trim(r).empty()) return false;
    remember(TV->get_ID(), r, "");
    set_file_name(r);
    return true;
  }

  if (com::Trim(same_file_as).empty()) {
    if (test([&] { return data_file_exists(file_name(), kind); })) return true;
    std::string r = remembered();
    const bool chosen = r == no_value_marker;
    if (chosen) {
      step([&] { com::prompt::msgbox(library_text(1066, file_name(), TV->get_Name()), com::prompt::ok_only); });
      r = choose_data_file(TV, kind);
    }
    if (com::Trim(r).empty()) return false;
    remember(TV->get_ID(), r, "");
    set_file_name(r);
    if (chosen) offer_permanent_file(TV);
    return true;
  }

  step([&] { set_file_name(ReturnVariableFileName(nullptr, same_file_as)); });
  if (test([&] { return data_file_exists(file_name(), kind); })) return true;
  std::string r = remembered();
  if (r != no_value_marker) {
    set_file_name(r);
    return true;
  }
  step([&] {
    com::prompt::msgbox(library_text(1064, file_name(), same_file_as, TV->get_Name()), com::prompt::ok_only);
  });
  r = choose_data_file(TV, kind);
  if (com::Trim(r).empty()) return false;
  RememberLocatedFile(same_file_as, r);
  // Stored under the variable whose file it is, when the application knows it.
  std::string owner = TV->get_ID(), owner_name = TV->get_Name();
  step([&] {
    com::Ptr<qv::I_AOTVariable> shared = checked(server_)->FindTVariable(qvapp_, "", same_file_as);
    if (shared) owner = shared->get_ID(), owner_name = shared->get_Name();
  });
  remember(owner, r, owner_name);
  set_file_name(r);
  offer_permanent_file(TV);
  return true;
}

bool AOIObject::data_file_exists(const std::string &path, int32_t kind) const {
  return files_->FileExists(data_file_path(path, kind));
}

std::string AOIObject::data_file_path(const std::string &path, int32_t kind) const {
  if (kind != spreadsheet || !is_relative(path)) return path;
  return files_->NormalisePath(qvapp_) + "/appobj/" + path;
}

std::string AOIObject::choose_data_file(const com::Ptr<qv::I_AOTVariable> &TV, int32_t kind) const {
  // A dialog that cannot be shown counts as a cancel: nothing would be found to remember.
  try {
    const FileDialogTexts texts = dialog_texts(kind);
    return files_->ChooseFile("", library_text(texts.extension), library_text(texts.title, TV->get_Name()),
                              server_ ? server_->ParentHWnd : 0, 0);
  } catch (const com::Error &) {
    return "";
  }
}

void AOIObject::offer_permanent_file(const com::Ptr<qv::I_AOTVariable> &TV) const {
  step([&] {
    if (com::prompt::msgbox(library_text(1065, TV->get_Name()), com::prompt::yes_no | com::prompt::icon_question) !=
        com::prompt::yes) {
      return;
    }
    com::Ptr<qv::ITemplateReplication> source = TV->get_DataSource();
    source->put_PromptForFile("0");
    source->put_UseSameFileAs("");
    checked(server_)->AddTVariableToDatabase(qvapp_, TV->get_ID(), TV->get_Name(), TV->get_Value(), source->get_TextForm(),
                                    TV->get_Presentation()->get_TextForm(), TV->get_Description());
  });
}

}  // namespace templatelib
