#pragma once
// The Qt window's wait for a network transfer: the window keeps painting (an exposed or
// uncovered part is drawn again, panels show what the query has drawn so far) while no input
// reaches it. Input from the window system waits in its queue and arrives after the query, as
// it always did; input sent to a widget by other means meanwhile is dropped; a request to
// close the window cancels the query (query_cancel.h) and is carried out once it has ended.

class QWidget;

namespace qc {

void InstallTransferWaiter();

// True while a wait holds the window's input. What reaches a widget by other means meanwhile, a
// screen reader's press above all (a posted event, not input), is to be dropped as input is:
// the query under way has emptied the search box, and no second query can start.
bool WindowInputHeld();

// Draws a window that has just been shown at once, waiting up to a second for the window system
// to map it first, under the same rules for input as a transfer. Start-up uses it so that the
// window is drawn before the first query begins.
void PaintNow(QWidget& window);

}  // namespace qc
