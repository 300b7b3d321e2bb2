// A row a block call refused: the user is told why, the refused cell (or the whole line) is
// marked in the error colours, and a tag that does not exist can be defined in the tag editor,
// after which the pass resumes at that row.
#include <string>
#include <vector>

#include "Grid.h"
#include "block_rows.h"
#include "com/array.h"
#include "com/basic.h"
#include "com/create.h"
#include "com/error.h"
#include "com/late_binding.h"
#include "com/prompt.h"

namespace qorvgrid {
namespace {

constexpr int32_t tag_not_defined = 539, field_refused = 540, unknown_cdb_error = 541, no_row_to_insert_after = 542,
                  needs_resequencing = 543;
constexpr const char *missing_tag_editor = "QVTagEditor.TagEditor.1";

com::Variant strings_from_zero(const std::vector<std::string> &items) {
  com::Array list(com::VarType::String, {{0, static_cast<int32_t>(items.size()) - 1}});
  for (size_t k = 0; k < items.size(); ++k) list.set({static_cast<int32_t>(k)}, com::Variant(items[k]));
  return com::Variant(std::move(list));
}

// The tag editor answers a Boolean whose raw value is its sheet's closing code (1 for OK, 0 or 2
// else), and an editor in Basic may answer True (-1); a number answers 1 for OK.
bool closed_with_ok(const com::Variant &result) {
  if (result.type() == com::VarType::Boolean) return result.raw_boolean() == 1 || result.raw_boolean() == -1;
  switch (result.type()) {
    case com::VarType::Byte:
    case com::VarType::Integer:
    case com::VarType::Long:
    case com::VarType::Single:
    case com::VarType::Double:
      return result.number() == 1;
    default:
      return false;
  }
}

}  // namespace

int32_t Grid::ShowWriteError(int32_t number, const std::string &description, const BlockRows &rows, int32_t last_index,
                             const std::string &ErrorField, const std::string &ErrorValue,
                             const std::string &ErrorMessage) {
  const std::string title = OwnText(1032);
  const int32_t refused_row = last_index + 1 < static_cast<int32_t>(rows.GridRows.size())
                                  ? com::CLng(rows.GridRows.at(last_index + 1))
                                  : -1;
  switch (number) {
    case unknown_cdb_error:
      com::prompt::msgbox(OwnText(1025), com::prompt::icon_critical, title);
      return stop_pass;
    case needs_resequencing:
      com::prompt::msgbox(OwnText(1026), com::prompt::icon_exclamation, title);
      return stop_pass;
    case no_row_to_insert_after:
      com::prompt::msgbox(OwnText(1027), com::prompt::icon_critical, title);
      return stop_pass;
    case field_refused: {
      mErrorColumn = -1;
      try {
        std::string message = ErrorMessage + "\r\n" + ErrorField + "=" + ErrorValue;
        const int32_t column = FindColumn(ErrorField);
        if (column >= 0) {
          const std::string field_title = com::Replace(mFields->get_Item(com::Variant(column + 1))->get_Title(), "|", " ");
          message = ErrorMessage + "\r\n" + field_title;
          if (!com::Trim(ErrorValue).empty()) message += "=" + ErrorValue;
          mErrorColumn = column;
          message = com::Replace(com::Replace(message, "%s", field_title), "|", " ");
        }
        com::prompt::msgbox(message, com::prompt::icon_critical, title);
      } catch (const com::Error &) {
        // The refused row is marked whether or not its message could be told.
      }
      mErrorRow = refused_row;
      try {
        if (mErrorRow >= 0) {
          cells().put_CurrentLine(mErrorRow);
          if (mErrorColumn >= 0) cells().put_CurrentColumn(mErrorColumn);
        }
        RefreshRows();
      } catch (const com::Error &) {
      }
      return stop_pass;
    }
    case tag_not_defined: {
      int32_t column = FindColumn(ErrorField);
      if (column >= 0 && DefineMissingTag(ErrorValue, ErrorField)) return resume_pass;
      if (column < 0) column = mFieldCount;
      mErrorRow = refused_row;
      mErrorColumn = column;
      RefreshRows();
      return stop_pass;
    }
    default:
      com::prompt::msgbox(com::Trim(ErrorMessage).empty() ? description : ErrorMessage, com::prompt::icon_critical,
                          title);
      return stop_pass;
  }
}

bool Grid::DefineMissingTag(const std::string &tag_name, const std::string &field_name) {
  const int32_t column = FindColumn(field_name);
  if (column < 0) return false;
  try {
    const com::Variant editor = com::CreateObject(missing_tag_editor);
    std::vector<std::string> domains = com::Split(mPossibleDomains, ",");
    domains.push_back(mRecordPath->get_Domain());
    const std::vector<std::string> types = com::Split(mFields->get_Item(com::Variant(column + 1))->get_TagTypes(), ",");
    com::call(editor, "SetPossibleDomains", strings_from_zero(domains));
    com::call(editor, "SetPossibleTypes", strings_from_zero(types));
    com::Variant result;
    com::call(editor, "Edit", mQorv, mRecordPath->get_Application(), tag_name, com::Variant::ref(result));
    return closed_with_ok(result);
  } catch (const com::Error &error) {
    com::prompt::msgbox(std::to_string(error.number()) + " " + error.description(), com::prompt::icon_critical,
                        OwnText(1032));
    return false;
  }
}

}  // namespace qorvgrid
