#pragma once
// From the loaded window to the first query: the creation handler of 窗口 sets the caption, takes
// the program directory, fixes and shows the window, attaches the tooltip, starts the image
// layer and hands over to the followed-cities panel (which runs the first query). The window
// itself belongs to the toolkit; this file reaches it only through MainWindowShell.

namespace qc {

// The caption's text in GBK: "晴窗 1.0", three spaces and the credit line.
inline constexpr char kCaption[] =
    "\xC7\xE7\xB4\xB0 1.0   \xBF\xAA\xB4\xB0\xBC\xFB\xC7\xE7\xA3\xAC\xCC\xEC\xC6\xF8\xD2\xBB"
    "\xC4\xBF\xC1\xCB\xC8\xBB";

// What the creation handler asks of the platform's window.
class MainWindowShell {
 public:
  virtual ~MainWindowShell() = default;
  // The fixed 704 x 517 frame (698 x 489 client area), centred on its screen, then shown.
  virtual void FixSizeCentreAndShow() = 0;
};

void OnMainWindowCreated(MainWindowShell& window);
// Starts the image layer the PNG icons are drawn with; its status is not used.
int StartGraphics();

}  // namespace qc
