// The record a creation is about to have the database server write, kept in a small file beside
// the instance database for as long as no instance rows name the record. The server writes the
// record in its own process and answers its identifier to the creating process only, so a
// creating process that dies between the write and the commit of the rows would leave a record
// that nothing names; the next creation finds the file of the dead process and removes that
// record.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace templatelib {

struct RecordIntent {
  std::string qorv;         // the installation the server writes with
  std::string path;         // the record path the record is written to
  std::string name;         // the instance's qualified name, for the message
  std::string instance_id;  // with number: the instance whose rows will name the record
  int32_t number = 0;
  std::vector<std::pair<std::string, std::string>> fields;  // the values written
  std::string row_id;                                       // the server's answer, once it came
};

// The text form of the intent without its row identifier; the identifier follows as a line of
// its own once the server answered.
std::string RecordIntentText(const RecordIntent &intent);
std::string RecordIntentRowLine(const std::string &row_id);
// The intent of a text form; none unless it is whole (a torn row line is left out).
std::optional<RecordIntent> ParseRecordIntent(std::string_view text);

// The file of one creating process, locked while the process lives so that no other process
// takes it for the file of a dead one. Removed when destroyed.
class RecordIntentFile {
 public:
  // Made in directory; none when it cannot be made.
  static std::shared_ptr<RecordIntentFile> Create(const std::string &directory);
  ~RecordIntentFile();
  RecordIntentFile(const RecordIntentFile &) = delete;
  RecordIntentFile &operator=(const RecordIntentFile &) = delete;

  const std::string &directory() const { return directory_; }
  // Replaces what the file holds; false when it cannot be written.
  bool Begin(const RecordIntent &intent);
  bool Written(const std::string &row_id);
  // The record has its rows: the file holds nothing again.
  void Clear();

 private:
  RecordIntentFile(std::string directory, std::string path, int descriptor)
      : directory_(std::move(directory)), path_(std::move(path)), descriptor_(descriptor) {}
  std::string directory_, path_;
  int descriptor_;
  bool holding_ = false;
};

// Hands Settle the intent of each file of a process that is gone, and removes the file once
// Settle answers true; a file that is not whole holds nothing to settle (its process died
// before the server was asked) and goes.
void SettleAbandonedRecordIntents(const std::string &directory,
                                  const std::function<bool(const RecordIntent &intent)> &Settle);

// The directory of the application's instance database, native; "" when there is none.
std::string InstanceDatabaseDirectory(const std::string &Qvapp);

}  // namespace templatelib
