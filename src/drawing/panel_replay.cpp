/*
 * Records paint steps, each with the client pixels it may touch, and replays them in order into a
 * canvas. A clear covering the whole client empties the log and marks it complete. A smaller clear
 * drops only the steps lying wholly inside it, then is logged itself. At the step limit the log
 * empties and stays incomplete until the next whole-client clear. Replay ends by setting the
 * caller's current font, since text steps change the canvas font.
 */
#include "drawing/panel_replay.h"

#include <algorithm>

namespace qc {
namespace {

// A query paints a few hundred steps and clears what the next one repaints; a log this long
// only comes from a page that draws without end.
constexpr std::size_t kMaxSteps = 16384;

bool Within(const PixelRect& inner, const PixelRect& outer) {
  return inner.left >= outer.left && inner.right <= outer.right && inner.top >= outer.top &&
         inner.bottom <= outer.bottom;
}

}  // namespace

void PanelReplay::Add(ReplayStep step, const PixelRect& bounds, int clientWidth, int clientHeight) {
  if (const auto* clear = std::get_if<BackgroundStep>(&step)) {
    // The clear's rectangle must contain the client, e.g. a clear of {0,0,800,600} on an 800 by
    // 600 client.
    if (Within(PixelRect{0, 0, clientWidth, clientHeight}, clear->rect)) {
      steps_.clear();
      complete_ = true;
    } else {
      std::erase_if(steps_, [&](const Entry& e) { return Within(e.bounds, clear->rect); });
    }
  }
  // An incomplete log cannot rebuild the panel, so nothing is kept until a whole-client clear.
  if (!complete_)
    return;
  // A step that touches no client pixel cannot change a replay.
  if (bounds.Width() <= 0 || bounds.Height() <= 0)
    return;
  if (steps_.size() >= kMaxSteps) {
    steps_.clear();
    complete_ = false;
    return;
  }
  steps_.push_back({std::move(step), bounds});
}

void PanelReplay::PlayInto(PanelCanvas& canvas,
                           const std::optional<FontRecord>& currentFont) const {
  for (const Entry& entry : steps_) {
    std::visit(
        [&](const auto& step) {
          using Step = std::decay_t<decltype(step)>;
          if constexpr (std::is_same_v<Step, BackgroundStep>) {
            canvas.PaintBackground(step.rect);
          } else if constexpr (std::is_same_v<Step, LineStep>) {
            canvas.DrawLine(step.x1, step.y1, step.x2, step.y2, step.width, step.colour, step.mode);
          } else if constexpr (std::is_same_v<Step, TextStep>) {
            canvas.SetFont(step.font);
            canvas.WriteLines(step.x, step.lines, step.colour, step.background);
          } else if constexpr (std::is_same_v<Step, PictureStep>) {
            canvas.DrawPicture(step.picture, step.left, step.top, step.width, step.height,
                               step.mirrorX, step.mirrorY);
          } else {
            canvas.BlendPicture(step.picture, step.x, step.y, step.width, step.height);
          }
        },
        entry.step);
  }
  canvas.SetFont(currentFont);
}

}  // namespace qc
