// A grid in its site over the fake server, sized so that its cell grid shows a given number of
// lines once a table's columns (one heading line) are there, with a fixed text metric.
#pragma once

#include <string>
#include <vector>

#include "Grid.h"
#include "com/basic.h"
#include "com/create.h"
#include "com/testing/com_environment.h"
#include "fake_server.h"
#include "fake_site.h"
#include "forms/application.h"
#include "grid_probe.h"

namespace qorvgrid::testing {

// The path text of a table of the fake server (its text is all it needs).
inline std::string table_path(const std::string &table, const std::string &filter = "") {
  return "/apps/plant/ALARM/SHARED/" + table + (filter.empty() ? "" : "@" + filter);
}

class GridFixture : public com::testing::ComTest {
 protected:
  // Twips of the cell grid's heading band with one heading line, and of each line.
  static constexpr int32_t heading = 540, line_height = 255;

  void SetUp() override {
    forms::set_text_metric([](const std::string &text, const forms::Font &) {
      return static_cast<int32_t>(60 * text.size());
    });
    grid_ = com::make<Grid>();
    grid_->SetSite(&site_);
    grid_->InitProperties();
    grid_->server().make_server = [this] { return com::Variant(server_->dispatch()); };
    show_lines(10);
  }
  void TearDown() override {
    grid_->SetSite(nullptr);
    forms::set_text_metric(nullptr);
  }
  // Sizes the control so that the cell grid shows that many lines under one heading line.
  void show_lines(int32_t lines) {
    GridSurface &surface = *grid_->grid_surface();
    surface.user_resize(9000, surface.toolbar_height() + heading + lines * line_height);
  }
  // A field description as the server makes them.
  static void add_field(qv::IFields &fields, const std::string &name, const std::string &title, int32_t display,
                        const std::string &flags = "", const std::string &keys = "", const std::string &type = "CHARACTER",
                        const std::string &default_value = "", const std::string &size = "20") {
    fields.Add(name, "", type, size, "0", "", default_value, "", "", flags, keys, "", "", title, display);
  }
  // The fake's table: fields NAME and DESCR, rows rows.
  void two_field_table(int32_t rows) {
    server_->fields = com::create<qv::IFields>("QorvCDBObjects.cFields");
    add_field(*server_->fields, "NAME", "Name", 20);
    add_field(*server_->fields, "DESCR", "Description", 40);
    server_->rows = rows;
  }
  void load(const std::string &path, bool force = false) {
    grid_->SetGrid(com::Variant(path), com::Variant::missing(), com::Variant::missing(), com::Variant(force));
  }
  forms::CellGrid &cells() { return grid_->grid_surface()->grdCells; }
  GridProbe probe() { return GridProbe(*grid_); }
  // The message boxes asked, one line each in the prompt log.
  int32_t boxes() const {
    std::string log = environment_.log();
    int32_t count = 0;
    for (size_t at = log.find("msgbox"); at != std::string::npos; at = log.find("msgbox", at + 1)) ++count;
    return count;
  }

  FakeSite site_;
  com::Ptr<FakeServer> server_ = com::make<FakeServer>();
  com::Ptr<Grid> grid_;
};

}  // namespace qorvgrid::testing
