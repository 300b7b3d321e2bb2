// Arbitrary bytes as admin.dat and operator.dat (split at the first 0xff byte): reading them
// never crashes, and adding a user either leaves operator.dat byte for byte or keeps every
// earlier line and adds one the file then gives back.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "files/security_files.h"
#include "settings/settings.h"
#include "temp_dir.h"

namespace {

// Loads the cipher's values once for all inputs. The settings directory must be set before the
// import, and it is static so that it outlives the lambda. A failed setup aborts, since no input
// could be tested without the values.
const mgmtkit::CipherValues &cipher_values() {
  static const mgmtkit::CipherValues values = [] {
    static TempDir settings_dir;
    setenv("QV_SETTINGS_DIR", settings_dir.path().c_str(), 1);
    std::string error;
    if (settings::import_file(settings::Scope::machine, MGMTKIT_CIPHER_INI) != settings::Status::ok) std::abort();
    std::optional<mgmtkit::CipherValues> loaded = mgmtkit::LoadCipherValues(error);
    if (!loaded) std::abort();
    return *loaded;
  }();
  return values;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  static TempDir app;
  const std::string input(reinterpret_cast<const char *>(data), size);
  // For A, 0xff, B the administrator file gets A and the operator file gets B. Without a 0xff
  // byte, everything goes to admin.dat and operator.dat is empty.
  const size_t split = input.find('\xff');
  const std::string admin = input.substr(0, split);
  const std::string operators = split == std::string::npos ? std::string() : input.substr(split + 1);
  // The directory is reused between inputs, so both files are written anew each time to clear what
  // the last run left.
  app.write("admin/admin.dat", admin);
  app.write("admin/operator.dat", operators);

  mgmtkit::SecurityFiles files(cipher_values(), app / "admin/admin.dat", app / "admin/operator.dat");
  (void)files.VerifyAdminPassword("Secret");
  if (files.GetSecurity() != 0 && files.GetSecurity() != 1) std::abort();
  if (files.GetVerificationType() < -1 || files.GetVerificationType() > 1) std::abort();
  (void)files.FindUser("Operator1", "pw");
  (void)files.DecryptUserPassword("Operator1");

  const std::vector<mgmtkit::Line> old = mgmtkit::SplitLines(operators);
  const mgmtkit::FindResult before = files.FindUser("Fuzz User", "");
  // The password does not matter here: either result means that the name is there, and AddUser
  // must then refuse it.
  const bool known = before == mgmtkit::other_password || before == mgmtkit::user_and_password;
  mgmtkit::Result added = files.AddUser("Fuzz User", "pass");
  const std::string after = app.read("admin/operator.dat");
  if (added != mgmtkit::changed) {
    // A refused change must leave the same bytes, line ends included.
    if (after != operators) std::abort();
    return 0;
  }
  if (known) std::abort();
  const std::vector<mgmtkit::Line> lines = mgmtkit::SplitLines(after);
  if (lines.size() != old.size() + 2) std::abort();
  for (size_t i = 0; i < old.size(); ++i) {
    // Only the texts are compared, as an old last line without a line end gains a CRLF when it is
    // copied.
    if (lines[i].text != old[i].text) std::abort();
  }
  // The other spelling checks that both name and password match in any case, and that the new
  // block deciphers under a key made from that spelling.
  if (files.FindUser("fuzz user", "PASS") != mgmtkit::user_and_password) std::abort();
  if (admin != app.read("admin/admin.dat")) std::abort();
  return 0;
}
