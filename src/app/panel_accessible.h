#pragma once
// What assistive technology learns of the drawing panels: each panel view is named after its
// heading and described by the texts it shows, and 画板_关注 is a list whose items are its
// recent and nearby rows, each of which can be pressed. Installed once, before the window.

namespace qc {

void InstallPanelAccessibility();

}  // namespace qc
