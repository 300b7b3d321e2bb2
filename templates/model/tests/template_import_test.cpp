// Importing templates: the import file found or asked for, opened read-only and handed to the
// import dialog, here a stand-in that tells what it was given.
#include <filesystem>
#include <fstream>
#include <memory>

#include "error_of.h"
#include "template_store_fixture.h"
#include "templatelib/import_dialog.h"

namespace servertest {
namespace {

// What the stand-in dialogs were given and asked to do, a line each.
struct DialogLog {
  // Lines are added in call order, so comparing the whole list checks the sequence of calls as
  // well as their arguments.
  std::vector<std::string> lines;
  // Makes LoadDatabase raise right after it has logged its call, before it reads a template.
  bool fail_load = false;
};

// Reads the templates through the server and then attempts a write, so the log shows both that the
// connection delivers rows and whether it accepts changes. SetAOServer has to come before
// LoadDatabase, which uses the server kept there.
class StandInDialog final : public templatelib::ImportObjectsDialog {
 public:
  explicit StandInDialog(DialogLog &log) : log_(log) {}
  void SetAOServer(const com::Ptr<templatelib::AOObjectServer> &server) override {
    server_ = server;
    log_.lines.push_back("server");
  }
  void LoadDatabase(ado::Connection &connection, const std::string &Qvapp) override {
    log_.lines.push_back("load " + Qvapp);
    if (log_.fail_load) com::raise(5);
    ado::Recordset templates;
    templates.Open("SELECT * FROM ClassDefinitions", connection, ado::adOpenStatic);
    // Handing over the import file's connection makes the server read variables and properties
    // there. The empty directory passed with it means that no application's page is looked up.
    std::optional<ado::Connection> source = connection;
    for (; !templates.IsEOF(); templates.MoveNext()) {
      log_.lines.push_back("template " + server_->LoadAOObject("", templates, source)->get_ClassName());
    }
    try {
      // On a connection that can write, this would really empty the table and log "written". The
      // expected outcome is the error caught below.
      ado::Command(connection, "DELETE FROM ClassDefinitions").Execute();
      log_.lines.push_back("written");
    } catch (const com::Error &) {
      log_.lines.push_back("read-only");
    }
  }
  void Show(int16_t modal) override { log_.lines.push_back("show " + std::to_string(modal)); }
  void Unload() override { log_.lines.push_back("unload"); }

 private:
  // The log belongs to the fixture, so the lines can still be read after the dialog is destroyed.
  DialogLog &log_;
  com::Ptr<templatelib::AOObjectServer> server_;
};

class TemplateImport : public TemplateStoreTest {
 protected:
  TemplateImport() {
    // The factory holds a pointer to this fixture, so the destructor must put the previous one
    // back before the fixture is gone.
    previous_ = templatelib::SetImportObjectsDialogFactory([this] { return std::make_unique<StandInDialog>(log_); });
    templatelib::WriteBlankInstanceDatabase(import_file_);
    change(import_file_, "INSERT INTO ClassDefinitions (ID, ObjectName, ObjectType) VALUES ('{R1}', 'Pump', 0)");
  }
  ~TemplateImport() override { templatelib::SetImportObjectsDialogFactory(previous_); }

  // The full run for the one template in the import file: the server is set before loading, the
  // dialog is shown modally, and the unloading comes last.
  std::vector<std::string> shown_for(const std::string &file) const {
    return {"server", "load " + file, "template Pump", "read-only", "show 1", "unload"};
  }

  DialogLog log_;
  templatelib::ImportObjectsDialogFactory previous_;
  std::string import_file_ = dir_ / "import.mdb";
};

TEST_F(TemplateImport, AnExistingFileIsShownWithoutAskingOnAConnectionThatOnlyReads) {
  server_->ImportTemplateLib(app_, import_file_);
  EXPECT_EQ(shown_for(app_), log_.lines);
  EXPECT_EQ(0u, asked("file "));
  EXPECT_EQ(Rows({"{R1}"}), rows(import_file_, "SELECT ID FROM ClassDefinitions"));
}

TEST_F(TemplateImport, AMissingFileIsAskedForFromTheGivenPathAndACancelShowsNoDialog) {
  const std::string missing = dir_ / "missing.mdb";
  environment_.write_script({"file " + import_file_});
  // The missing path is offered in the file dialog as its starting name, and the script answers
  // with the file that exists.
  server_->ImportTemplateLib(app_, missing);
  EXPECT_EQ(1u, asked("file open title=\"Select Import Access File\""));
  EXPECT_EQ(1u, asked("name=\"" + missing + "\" extension=\"mdb\""));
  EXPECT_EQ(shown_for(app_), log_.lines);

  log_.lines.clear();
  server_->ImportTemplateLib(app_, "");
  EXPECT_EQ(2u, asked("file open title=\"Select Import Access File\""));
  // The script is used up, so the dialog is cancelled and no import dialog is even created.
  EXPECT_TRUE(log_.lines.empty());
}

TEST_F(TemplateImport, AFileThatIsNoDatabaseShowsNoDialogAndRaisesNothing) {
  const std::string noise = dir_ / "noise.mdb";
  std::ofstream out(noise, std::ios::binary);
  // A fixed pattern that starts 13, 252, 235 and runs through all 256 byte values, so the content
  // is the same on each run.
  for (int i = 0; i < 4096; ++i) out.put(static_cast<char>((i * 7919 + 13) % 256));
  out.close();
  // The failure to open stays inside the server, and the user isn't asked for another file either.
  EXPECT_EQ(0, error_of([&] { server_->ImportTemplateLib(app_, noise); }));
  EXPECT_TRUE(log_.lines.empty());
  EXPECT_EQ(0u, asked("file "));
}

TEST_F(TemplateImport, TheDialogFailingOrMissingGivesFalseAndIsUnloaded) {
  ado::Connection connection;
  connection.Open(import_file_, ado::adModeRead);
  log_.fail_load = true;
  EXPECT_FALSE(server_->ShowImportDialog(app_, connection));
  // The unloading follows although loading raised, and the missing show line means that a dialog
  // without data isn't presented.
  EXPECT_EQ(std::vector<std::string>({"server", "load " + app_, "unload"}), log_.lines);

  // An empty factory yields no dialog, which gives false rather than an error.
  templatelib::SetImportObjectsDialogFactory({});
  EXPECT_FALSE(server_->ShowImportDialog(app_, connection));
}

}  // namespace
}  // namespace servertest
