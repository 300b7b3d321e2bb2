// The record path object (QorvCDBObjects.cRecordPath): what every deliverable builds, passes to
// the others and sends with change events. Levels count from 1; level 0 is the last level
// wherever a level is taken.
#pragma once

#include <string>

#include "com/member_table.h"

namespace qv {

class IRecordPath : public com::IDispatch {
 public:
  QV_COM_INTERFACE("{7E5B99B0-3C6D-11D3-B3C9-00600888A5C6}")
  virtual std::string get_Domain() = 0;
  virtual void put_Domain(const std::string &domain) = 0;
  virtual std::string get_Application() = 0;
  virtual void put_Application(const std::string &application) = 0;
  // Replaces the whole content by the parsed text; error 5 (the path unchanged) for a blank
  // text, an empty table name or a selection item without "=".
  virtual void SetPathText(const std::string &text) = 0;
  virtual void put_Task(const std::string &task) = 0;
  virtual std::string get_Task() = 0;
  // The level's table name, its selection items as text (without $ROW and $FILENAME) and its
  // row identifier; all empty for no such level.
  virtual void LevelInfo(int32_t level, std::string &table, std::string &selection, std::string &row) = 0;
  // The level's table name, its selection names and values as arrays from 1 (element 0 Empty,
  // without $ROW and $FILENAME) and its filter.
  virtual void Level(com::Variant &level, std::string &table, com::Variant &names, com::Variant &values,
                     com::Variant &filter) = 0;
  virtual void LevelCount(int16_t &count) = 0;
  // Adds an item to the last level; $ROW and $FILENAME (any case) set the row or the file name.
  virtual void AddSelection(const std::string &name, const std::string &value, const com::Variant &unused,
                            const com::Variant &flag) = 0;
  virtual void AddLevel(const std::string &table) = 0;
  // The path as text: from_application False starts at the task (a file text always starts
  // with the application); without_last_row leaves out the last level's $ROW item; kind 1 is a
  // table or record path, 4 a file path, 3 the table path (task, domain and table names only),
  // 0 the path's own kind. The fourth flag changes nothing.
  virtual void PathText(bool from_application, bool without_last_row, int32_t kind, bool with_filter,
                        std::string &text) = 0;
  virtual void LevelRowID(int32_t level, const std::string &unused, std::string &row) = 0;
  virtual void ClearLevels() = 0;
  // Sets the last level's row identifier, in place of the one it had.
  virtual void SetRowID(const std::string &row, int32_t unused_number, const std::string &unused_text) = 0;
  // Level i's table name (part 1 of a file path names its text entry); "" for no such level.
  virtual void Part(int32_t i, std::string &text) = 0;
  virtual void PathKind(int32_t &kind) = 0;
  virtual void FileName(std::string &text) = 0;
  // Sets the filter of a level ("" removes it).
  virtual void SetFilter(const std::string &filter, int32_t level, const std::string &unused) = 0;
  virtual void LevelFilter(int32_t level, const std::string &unused, std::string &filter) = 0;
  virtual void RemoveLastLevel() = 0;
  // The level as PathText writes it, with its row; the two further arguments change nothing.
  virtual std::string LevelText(int32_t level, const com::Variant &with_row, const com::Variant &unused) = 0;
  // Sets the last level's file name, which makes the path a file path.
  virtual void SetFileName(const std::string &name) = 0;
};

}  // namespace qv
