#pragma once
// Tells the window's refresh (program/window_refresh.h) of every click and key press that any
// window of the program receives, posted or sent; focus changes and pointer moves are not
// input here. Every window procedure of window_class.h passes its messages through it.

#include <windows.h>

namespace qc::win32 {

void NoteWindowInput(UINT message);

}  // namespace qc::win32
