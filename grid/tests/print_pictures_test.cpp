// Pictures for a look, into the build tree: the record matrix with rows and its new-row line,
// the printing window over the grid (the whole screen, where the test runs on a display), and
// the first page of the grid's print.
#include <gtest/gtest.h>

#include <spawn.h>
#include <sys/wait.h>

#include <cstdlib>
#include <string>

#include "com/array.h"
#include "forms/application.h"
#include "forms/testing/pdf_reading.h"
#include "grid_fixture.h"
#include "matrix/RecordMatrix.h"
#include "print/frmPrinting.h"

// Shows the record matrix and the grid, each fed by the fake server, and saves what appears as PNG
// and PDF files in one directory. A test first gives the server its fields, then loads the
// control, fits its surface to the form's inner size, shows the form and lets events run, so that
// the picture is taken of a painted window. The printing window is caught from inside the print
// itself, through a hook the server calls. The tests check that the pictures could be made, not
// how they look.
extern char **environ;

namespace qorvgrid {
namespace {

using com::Variant;

const std::string pictures = QV_GRID_PICTURES;

// The display's whole screen as a picture; false without a display of windows.
bool screen_picture(const std::string &png) {
  const char *display = std::getenv("DISPLAY");
  if (display == nullptr || *display == '\0') return false;
  // ImageMagick's import grabs the root window, which is the whole screen, into the file png.
  std::vector<std::string> arguments = {"import", "-window", "root", png};
  std::vector<char *> argv;
  // The pointers lead into the strings of arguments, so that vector must stay unchanged until the
  // program is spawned; the list ends with a null pointer, as posix_spawnp requires.
  for (std::string &argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  // posix_spawnp answers an error number rather than -1, so anything but 0 means import did not
  // start.
  if (posix_spawnp(&pid, "import", nullptr, nullptr, argv.data(), environ) != 0) return false;
  int status = 0;
  waitpid(pid, &status, 0);
  // The exit code means something only after a normal exit; an import ended by a signal counts as
  // no picture.
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

class PrintPictures : public testing::GridFixture {
 protected:
  // The last argument 0 keeps a platform already set, so a run on a real display can show real
  // windows.
  static void SetUpTestSuite() { setenv("QT_QPA_PLATFORM", "offscreen", 0); }
};

TEST_F(PrintPictures, TheMatrixShowsItsRowsAndTheNewRowLine) {
  testing::FakeSite site;
  com::Ptr<RecordMatrix> matrix = com::make<RecordMatrix>();
  matrix->SetSite(&site);
  matrix->InitProperties();
  matrix->make_server = [this] { return Variant(server_->dispatch()); };
  server_->fields = com::create<qv::IFields>("QorvCDBObjects.cFields");
  add_field(*server_->fields, "ATAG", "Alarm|Tag", 200);
  add_field(*server_->fields, "ATYPE", "Type", 80, "", "HI,LO,HIHI,LOLO");
  add_field(*server_->fields, "LIMIT", "Limit", 100);
  add_field(*server_->fields, "AMSG", "Message", 300);
  const char *rows[3][4] = {{"TANK1", "HI", "90", "Tank 1 high"}, {"TANK1", "LO", "10", "Tank 1 low"},
                            {"TANK1", "HIHI", "98", "Tank 1 overflow"}};
  // Fields are the first dimension and rows the second, both bounds inclusive: four fields, three
  // rows. The loops therefore swap the indices, and rows[1][2], "10", lands at {2, 1}.
  com::Array values(com::VarType::String, {{0, 3}, {0, 2}});
  for (int32_t r = 0; r < 3; ++r) {
    for (int32_t f = 0; f < 4; ++f) values.set({f, r}, Variant(rows[r][f]));
  }
  Variant m(std::move(values));
  matrix->SetMatrix("/apps/plant/al_def/shared/al_group/al_info", m);
  forms::Form &form = site.form();
  form.put_Caption("Alarms");
  form.Move(0, 0, 8000, 3000);
  matrix->surface()->user_resize(form.get_ScaleWidth(), form.get_ScaleHeight());
  form.Show();
  forms::DoEvents();
  EXPECT_TRUE(forms::save_picture(form, pictures + "/record_matrix.png"));
  form.Hide();
  matrix->SetSite(nullptr);
}

TEST_F(PrintPictures, ThePrintingWindowStandsOverTheGridWhileItPrints) {
  ASSERT_TRUE(forms::ensure_application());
  const std::string pdf = pictures + "/grid_print.pdf";
  forms::testing::print_to_pdf(pdf);
  server_->fields = com::create<qv::IFields>("QorvCDBObjects.cFields");
  add_field(*server_->fields, "NAME", "Group|Name", 150);
  add_field(*server_->fields, "DESCR", "Description", 300);
  server_->rows = 300;
  server_->title = "Alarm Groups";
  load(testing::table_path("ALMGRP"));
  forms::Form &form = site_.form();
  form.put_Caption("Record grid");
  form.Move(600, 600, 9000, 5000);
  grid_->grid_surface()->user_resize(form.get_ScaleWidth(), form.get_ScaleHeight());
  form.Show();
  forms::DoEvents();
  bool pictured = false;
  // Runs while the print is fetching its records; the rounds of events give the printing window
  // time to paint before it is pictured.
  server_->during_records = [&] {
    for (int i = 0; i < 20; ++i) forms::DoEvents();
    // Without a display the screen picture answers false, and the printing form alone is saved
    // under the same name.
    pictured = screen_picture(pictures + "/grid_printing.png") ||
               forms::save_picture(frmPrinting::instance(), pictures + "/grid_printing.png");
  };
  forms::Toolbar &toolbar = grid_->grid_surface()->tbrCommands;
  toolbar.ButtonClick(toolbar.Buttons(Variant("print")));
  EXPECT_TRUE(pictured);
  EXPECT_TRUE(forms::testing::pdf_first_page_picture(pdf, pictures + "/grid_print_page1"));
  form.Hide();
}

}  // namespace
}  // namespace qorvgrid
