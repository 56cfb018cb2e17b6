#pragma once
// GDI+ started for the window's own pictures (the form's backgrounds and buttons, the probe's
// PNG files) for as long as the object lives. The program's icon drawing starts its own session
// at window creation and never ends it.

#include <cstdint>

namespace qc::win32 {

class GraphicsSession {
 public:
  GraphicsSession();
  ~GraphicsSession();
  GraphicsSession(const GraphicsSession&) = delete;
  GraphicsSession& operator=(const GraphicsSession&) = delete;
  bool started() const { return token_ != 0; }

 private:
  std::uintptr_t token_ = 0;
};

}  // namespace qc::win32
