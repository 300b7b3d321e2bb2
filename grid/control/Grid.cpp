/*
 * Carries the control from siting to teardown: SetSite builds the surface and hooks up the events,
 * InitProperties or ReadProperties sets the persisted values and makes the collaborators, and
 * Terminate releases what was built. The site has to come first, because CreateCollaborators does
 * nothing without one or when it is not in user mode. The server connection is opened apart from
 * this, by ConnectServer, with the directory mQorv holds at that moment; put_Qorv passes a later
 * change on to a live connection.
 */
#include "Grid.h"

#include <cstdlib>

#include "com/basic.h"
#include "com/create.h"
#include "com/error.h"
#include "commands/popup_menu.h"
#include "localization/localization_functions.h"
#include "qorv_environment.h"

namespace qorvgrid {
namespace {

constexpr float default_desired_height = 3600, default_desired_width = 4800;

// An object that cannot be made stays nothing: the parts that use it then fail when they call it.
template <class I>
com::Ptr<I> made_or_nothing(const char *progid) {
  try {
    return com::create<I>(progid);
  } catch (const com::Error &) {
    return nullptr;
  }
}

com::Variant object_or_nothing(const char *progid) {
  try {
    return com::CreateObject(progid);
  } catch (const com::Error &) {
    return com::Variant::nothing();
  }
}

}  // namespace

Grid::Grid() = default;
Grid::~Grid() { Terminate(); }

// ---- life in the container ------------------------------------------------------------------

void Grid::SetSite(host::ControlSite *site) {
  // A null site means the container lets go: everything is torn down while site_ still points to
  // the old site, and only then is the pointer dropped.
  if (site == nullptr) {
    Terminate();
    site_ = nullptr;
    return;
  }
  site_ = site;
  surface_ = std::make_unique<GridSurface>(site->container());
  mHWnd = surface_->hWnd();
  // The callback captures this without owning it, which holds because the grid owns the surface
  // and destroys it in Terminate.
  surface_->Resize = [this] { Resize(); };
  ConnectCellGridEvents();
  ConnectCommandEvents();
  // Initialize.
  mAutoFillColumn = -1;
  mDesiredHeight = static_cast<float>(surface_->get_Height());
  mDesiredWidth = static_cast<float>(surface_->get_Width());
  // A surface that reports no size yet gets the default for that side alone: 0 by 3000 becomes
  // 4800 wide and stays 3000 high.
  if (mDesiredHeight <= 0) mDesiredHeight = default_desired_height;
  if (mDesiredWidth <= 0) mDesiredWidth = default_desired_width;
}

void Grid::InitProperties() {
  mDirtyRowBackColor = default_dirty_back_colour;
  mDirtyRowForeColor = default_dirty_fore_colour;
  mErrorBackColor = default_error_back_colour;
  mErrorForeColor = default_error_fore_colour;
  // A new control takes no installation directory from the environment: only a loaded one does.
  mQorv.clear();
  CreateCollaborators();
  if (surface_) surface_->SetToolbarTips();
}

void Grid::ReadProperties(const host::PropertyBag &bag) {
  mQorv = com::CStr(bag.ReadProperty("Qorv", com::Variant(environment_qorv())));
  mDebugMode = com::CBool(bag.ReadProperty("DebugMode", com::Variant(false)));
  mDisableToolbar = com::CBool(bag.ReadProperty("DisableToolbar", com::Variant(false)));
  mDirtyRowBackColor = com::CLng(bag.ReadProperty("DirtyRowBackColor", com::Variant(default_dirty_back_colour)));
  mDirtyRowForeColor = com::CLng(bag.ReadProperty("DirtyRowForeColor", com::Variant(default_dirty_fore_colour)));
  mErrorBackColor = com::CLng(bag.ReadProperty("ErrorBackColor", com::Variant(default_error_back_colour)));
  mErrorForeColor = com::CLng(bag.ReadProperty("ErrorForeColor", com::Variant(default_error_fore_colour)));
  // The layout depends on mDisableToolbar, which has just been read, so it is done again here.
  Resize();
  CreateCollaborators();
  if (surface_) surface_->SetToolbarTips();
}

// Names and defaults pair with those in ReadProperties; a change to one belongs in both.
void Grid::WriteProperties(host::PropertyBag &bag) {
  std::string qorv_default = environment_qorv();
  bag.WriteProperty("Qorv", com::Variant(mQorv), com::Variant(qorv_default));
  bag.WriteProperty("DebugMode", com::Variant(mDebugMode), com::Variant(false));
  bag.WriteProperty("DisableToolbar", com::Variant(mDisableToolbar), com::Variant(false));
  bag.WriteProperty("DirtyRowBackColor", com::Variant(mDirtyRowBackColor), com::Variant(default_dirty_back_colour));
  bag.WriteProperty("DirtyRowForeColor", com::Variant(mDirtyRowForeColor), com::Variant(default_dirty_fore_colour));
  bag.WriteProperty("ErrorBackColor", com::Variant(mErrorBackColor), com::Variant(default_error_back_colour));
  bag.WriteProperty("ErrorForeColor", com::Variant(mErrorForeColor), com::Variant(default_error_fore_colour));
}

void Grid::CreateCollaborators() {
  if (site_ == nullptr || !site_->UserMode()) return;
  mRecordPath = made_or_nothing<qv::IRecordPath>("QorvCDBObjects.cRecordPath");
  mScratchPath = made_or_nothing<qv::IRecordPath>("QorvCDBObjects.cRecordPath");
  mStringProcessing = made_or_nothing<qv::IStringProcessing>("QorvLibrary.CStringProcessing");
  mClipBoard = object_or_nothing("QorvLibrary.QVClipBoard");
  // This pointer is also what collaborators_made() tests, so it stays null outside user mode.
  mUpdatedRows = std::make_unique<DirtyRows>();
  mAddedRows = std::make_unique<DirtyRows>();
  mPastedRows = std::make_unique<PastedRows>();
  mInsertedRows = std::make_unique<DirtyRows>();
  // The same letter that the ShiftInsertedRows methods pass for this buffer; added rows are
  // shifted under "R".
  mInsertedRows->put_KeyPrefix("I");
}

void Grid::Resize() {
  // Errors of the layout are ignored: a control too small for its toolbar keeps what it can.
  if (!surface_) return;
  try {
    surface_->LayOut(mDisableToolbar);
  } catch (const com::Error &) {
  }
}

// Can run twice, once from SetSite with a null site and again from the destructor, so every step
// has to bear being repeated on members already empty.
void Grid::Terminate() {
  // Nothing is saved: the host asks before it lets the control go.
  mFrame = nullptr;
  // Waiting events go before the row buffers do, so that the end of a Busy cannot run them against
  // released state.
  queue_.clear();
  connection_.close();
  mRecordPath = mScratchPath = nullptr;
  mStringProcessing = nullptr;
  mUpdatedRows.reset();
  mAddedRows.reset();
  mPastedRows.reset();
  mInsertedRows.reset();
  mClipBoard = com::Variant();
  mTagAttributes = com::Variant();
  mnuPopup_.reset();
  surface_.reset();
}

// ---- the server -----------------------------------------------------------------------------

void Grid::ConnectServer() {
  if (connection_.connected()) return;
  connection_.connect(mQorv);
  mTagAttributes = com::CreateObject("QorvCDBObjects.cTagAttributes");
}

void Grid::put_Qorv(std::string &directory) {
  mQorv = directory;
  if (!connection_.connected()) com::raise(com::err::object_not_set);
  {
    // Events arriving during the server call are held until this inner block closes, and are then
    // handled before the auto fill learns of the new directory.
    EventQueue::Busy waiting(queue_);
    connection_.cdb_data()->put_Qorv(mQorv);
  }
  tag_auto_fill_->put_InstallationDirectory(mQorv);
  if (site_ != nullptr) site_->property_changed("Qorv");
}

// ---- the public members ---------------------------------------------------------------------

void Grid::put_DisableToolbar(bool &disable) {
  mDisableToolbar = disable;
  if (site_ != nullptr) site_->property_changed("DisableToolbar");
  UpdateToolbar();
  Resize();
}

void Grid::ClearSelected() {
  if (surface_) DeselectCells();
}


std::string Grid::OwnText(int32_t id) { return localization::LoadModuleString("QorvRecordGrid", id); }

}  // namespace qorvgrid
