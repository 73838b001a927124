// View > "Listing Window", "Fit All", "Follow Centre of Mass" and "Large Particles".

#include "ui/DrawArea.h"
#include "ui/EditText.h"
#include "ui/ListingWindow.h"
#include "ui/MainFormWork.h"
#include "views/Framing.h"

namespace orbenza {

ListingWindow* MainForm::ListingWin() const { return work_->Listing; }

void MainForm::ListingWindow1Click() {
  Guard([&] {
    // The window is made on the first click and kept, so later clicks only bring it forward again.
    if (!work_->Listing) {
      work_->Listing = new ListingWindow(state_, this);
      // A window first opened while a run is going missed any PaceListingWindow call made before
      // it existed, so it takes its pacing from runDepth_ here.
      work_->Listing->SetRepaintPaced(runDepth_ > 0);
    }
    work_->Listing->show();
    work_->Listing->raise();
    work_->Listing->activateWindow();
  });
}

void MainForm::RefillListingWindow() {
  // Callers need not check: without work_ or the window there is nothing to refill.
  if (work_ && work_->Listing) work_->Listing->Refill(edit_text::LocaleSeparator());
}

void MainForm::PaceListingWindow(bool paced) {
  if (work_ && work_->Listing) work_->Listing->SetRepaintPaced(paced);
}

void MainForm::FitAll1Click() {
  Guard([&] {
    if (state_.DisplayMode) return;
    // The centre is brought up to date before FitAll works on the state.
    UpdateCentre();
    // The part of the picture that is on the screen.
    if (FitAll(state_, drawArea_->width(), drawArea_->height())) RedrawView();
  });
}

void MainForm::FollowCentre1Click(bool ticked) {
  Guard([&] {
    state_.View.FollowCentre = ticked;
    RedrawView();
  });
}

void MainForm::LargeParticles1Click(bool ticked) {
  Guard([&] {
    state_.View.LargeDots = ticked;
    RedrawView();
  });
}

}  // namespace orbenza
