// QorvCDBObjects.cRecordPath over the record path of record_path.h.
#include "cdb_classes.h"
#include "com/array.h"
#include "com/basic.h"
#include "com/by_value.h"
#include "interfaces/record_path.h"
#include "items.h"
#include "objects/record_path.h"

namespace objects {
namespace {

// Exposes a RecordPath as an object: a domain, an application, a task and a list of levels, each
// with a table, items and a filter. A path is either read whole from text by SetPathText or built
// level by level, where AddLevel must come before the calls that fill the last level. Reading a
// level that does not exist gives empty results, while writing to one raises invalid_call. The
// by-value copy uses the path's own state texts and not its path text.
constexpr com::Guid record_path_clsid = com::Guid::of("{8BCBAA87-8DE4-4DEC-B038-57DBF07B1720}");

class cRecordPath final : public com::Object<cRecordPath, qv::IRecordPath, com::IMarshalByValue> {
 public:
  std::string get_Domain() override { return path_.domain; }
  void put_Domain(const std::string &domain) override { path_.domain = domain; }
  std::string get_Application() override { return path_.application; }
  void put_Application(const std::string &application) override { path_.application = application; }
  void SetPathText(const std::string &text) override {
    if (!path_.set_text(text)) throw com::Error(com::err::invalid_call, "cRecordPath:SetPathText");
  }
  void put_Task(const std::string &task) override { path_.task = task; }
  std::string get_Task() override { return path_.task; }

  // The selection comes back as a single text made from the level's items, and the row identifier
  // separately as the item stored under row_item. All three outputs are assigned in either case,
  // so no old caller text survives for an unknown level.
  void LevelInfo(int32_t level, std::string &table, std::string &selection, std::string &row) override {
    const PathLevel *found = path_.level(level);
    table = found != nullptr ? found->table : std::string();
    selection = found != nullptr ? items_text(found->selection()) : std::string();
    row = found != nullptr ? found->item(row_item) : std::string();
  }

  void Level(com::Variant &level, std::string &table, com::Variant &names, com::Variant &values,
             com::Variant &filter) override {
    // The level arrives as a Variant and is converted to a number first, unlike in LevelInfo.
    const PathLevel *found = path_.level(com::CLng(level));
    std::vector<std::string> name_texts, value_texts;
    if (found != nullptr) {
      // Both lists grow in the same pass, so entry k of the names belongs to entry k of the
      // values. An unknown level leaves both lists empty.
      for (const auto &[name, value] : found->selection()) {
        name_texts.push_back(name);
        value_texts.push_back(value);
      }
    }
    table = found != nullptr ? found->table : std::string();
    names = list_of(name_texts);
    values = list_of(value_texts);
    filter = com::Variant(found != nullptr ? found->filter : std::string());
  }

  // The count is narrowed to 16 bits for the interface.
  void LevelCount(int16_t &count) override { count = static_cast<int16_t>(path_.levels.size()); }

  void AddSelection(const std::string &name, const std::string &value, const com::Variant &, const com::Variant &) override {
    // A name that same_text matches to row_item or file_item is stored in the constant's own
    // spelling, because LevelInfo and LevelRowID look the row up by that constant. Other names are
    // kept as given.
    std::string item = same_text(name, row_item) ? std::string(row_item) : same_text(name, file_item) ? std::string(file_item) : name;
    last_level("cRecordPath:AddSelection").set_item(item, value);
  }

  void AddLevel(const std::string &table) override {
    if (path_.levels.size() >= max_levels) throw com::Error(com::err::invalid_call, "cRecordPath:AddLevel");
    // The new level starts with no items and no filter and becomes the target of AddSelection,
    // SetRowID and SetFileName. After AddLevel T1, AddSelection A, AddLevel T2 and SetRowID 5,
    // item A sits in T1 and row 5 in T2.
    path_.levels.push_back(PathLevel{table, {}, {}});
  }

  void PathText(bool from_application, bool without_last_row, int32_t kind, bool, std::string &text) override {
    // The unnamed flag before the output argument has no effect on the text.
    text = path_.text(PathTextOptions{from_application, without_last_row, kind});
  }

  void LevelRowID(int32_t level, const std::string &, std::string &row) override {
    const PathLevel *found = path_.level(level);
    row = found != nullptr ? found->item(row_item) : std::string();
  }

  // Domain, application and task stay as they are; only the levels go.
  void ClearLevels() override { path_.levels.clear(); }

  void SetRowID(const std::string &row, int32_t, const std::string &) override {
    // The row goes to the last level; the unnamed number and text are not read.
    last_level("cRecordPath:SetRowID").set_item(row_item, row);
  }

  void Part(int32_t i, std::string &text) override {
    const PathLevel *found = path_.level(i);
    text = found != nullptr ? found->table : std::string();
  }

  void PathKind(int32_t &kind) override { kind = path_.kind(); }
  void FileName(std::string &text) override { text = path_.file_name(); }

  void SetFilter(const std::string &filter, int32_t level, const std::string &) override {
    // Unlike the row and file setters, this one can reach a level other than the last, so it looks
    // the level up and refuses an unknown one.
    PathLevel *found = path_.level(level);
    if (found == nullptr) throw com::Error(com::err::invalid_call, "cRecordPath:SetFilter");
    found->filter = filter;
  }

  void LevelFilter(int32_t level, const std::string &, std::string &filter) override {
    const PathLevel *found = path_.level(level);
    filter = found != nullptr ? found->filter : std::string();
  }

  void RemoveLastLevel() override {
    // pop_back on an empty vector is undefined, so removing from a path without levels does
    // nothing.
    if (!path_.levels.empty()) path_.levels.pop_back();
  }

  std::string LevelText(int32_t level, const com::Variant &, const com::Variant &) override {
    return path_.level_text(level);
  }

  void SetFileName(const std::string &name) override { last_level("cRecordPath:SetFileName").set_item(file_item, name); }

  // A copy in another process takes the whole state, whatever its text would read as there.
  com::Guid class_id() override { return record_path_clsid; }
  com::Variant save_state() override { return com::Variant(com::Array::of_strings(path_.state())); }
  void load_state(const com::Variant &state) override {
    const com::Array &texts = state.array();
    std::vector<std::string> parts;
    // Elements are counted from 0 and each is converted to text, in the order that set_state reads
    // them.
    for (int64_t i = 0; i < texts.size(); ++i) parts.push_back(com::CStr(texts.at(i)));
    if (!path_.set_state(parts)) throw com::Error(com::err::invalid_call, "cRecordPath:load_state");
  }

 private:
  // Gives the level that the filling methods write to; source names the calling method in the
  // error raised when there is no level yet. The reference points into the vector, so use it at
  // once and do not keep it across AddLevel, RemoveLastLevel or ClearLevels.
  PathLevel &last_level(const char *source) {
    if (path_.levels.empty()) throw com::Error(com::err::invalid_call, source);
    return path_.levels.back();
  }

  RecordPath path_;
};

}  // namespace

const com::ClassInfo record_path_class{
    {.clsid = record_path_clsid,
     .description = "cRecordPath Class",
     .progid = "QorvCDBObjects.cRecordPath",
     .typelib = cdb_objects_typelib},
    &com::create_object<cRecordPath>};

}  // namespace objects
