/*
 * Runs the creation handler's steps in a fixed order over the form state and the globals.
 */
#include "program/startup.h"

#include "followed/followed_panel.h"
#include "primitives/files.h"
#include "program/form_state.h"
#include "program/globals.h"

namespace qc {

int StartGraphics() {
  return StartGraphicsLayer(&GraphicsToken);
}

void OnMainWindowCreated(MainWindowShell& window) {
  FormState& form = Form();
  form.caption.Set(kCaption);
  RunDirectory = ProgramDirectory();
  window.FixSizeCentreAndShow();
  FollowedPanelWindow = form.followedPanel.Handle();
  form.tooltip.Set(Text());
  StartGraphics();
  // Last, after RunDirectory, the tooltip's tool and the graphics token are set.
  RefreshFollowedPanel(RefreshMode::StartUp);
}

}  // namespace qc
