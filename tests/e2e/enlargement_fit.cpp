#include "e2e/enlargement_fit.h"

#include <array>
#include <cmath>
#include <cstddef>

namespace qc::test {
namespace {

constexpr int kTaps = 16;             // the 4 x 4 pixels around a block
constexpr int kUnknowns = kTaps + 1;  // and a constant
using Vector = std::array<double, kUnknowns>;
using Matrix = std::array<Vector, kUnknowns>;

double Grey(const QImage& image, int x, int y) {
  const QRgb p = image.pixel(x, y);
  return (qRed(p) + qGreen(p) + qBlue(p)) / 3.0;
}

// The 4 x 4 pixels of the 1x picture from (x - 1, y - 1) on, and 1.
Vector Taps(const QImage& one, int x, int y) {
  Vector taps{};
  for (int dy = 0; dy < 4; ++dy) {
    for (int dx = 0; dx < 4; ++dx)
      taps[std::size_t(dy * 4 + dx)] = Grey(one, x - 1 + dx, y - 1 + dy);
  }
  taps[kTaps] = 1.0;
  return taps;
}

// A least-squares fit kept as the triangular factor of its rows, each row rotated in as it
// comes (Givens rotations): stable where the taps are nearly alike, as in flat areas, and without
// keeping the rows. What a row leaves after the rotations is its share of the residual.
class LeastSquares {
 public:
  void Add(Vector row, double target) {
    for (int k = 0; k < kUnknowns; ++k) {
      if (row[k] == 0)
        continue;
      if (r_[k][k] == 0) {
        r_[k] = row;
        z_[k] = target;
        return;
      }
      const double length = std::hypot(r_[k][k], row[k]);
      const double c = r_[k][k] / length;
      const double s = row[k] / length;
      for (int j = k; j < kUnknowns; ++j) {
        const double kept = c * r_[k][j] + s * row[j];
        row[j] = c * row[j] - s * r_[k][j];
        r_[k][j] = kept;
      }
      const double kept = c * z_[k] + s * target;
      target = c * target - s * z_[k];
      z_[k] = kept;
    }
    residual_ += target * target;
  }
  double ResidualSquares() const { return residual_; }

 private:
  Matrix r_{};
  Vector z_{};
  double residual_ = 0;
};

}  // namespace

double UnpredictableDetail(const QImage& one, const QImage& two, const QRect& area) {
  // Blocks whose taps lie inside the area, so nothing drawn around it counts.
  const QRect blocks = area.intersected(one.rect()).adjusted(1, 1, -2, -2);
  if (blocks.isEmpty() || two.width() < 2 * one.width() || two.height() < 2 * one.height())
    return 0;
  double squares = 0;
  long count = 0;
  for (int j = 0; j < 2; ++j) {
    for (int i = 0; i < 2; ++i) {
      LeastSquares fit;
      for (int y = blocks.top(); y <= blocks.bottom(); ++y) {
        for (int x = blocks.left(); x <= blocks.right(); ++x) {
          fit.Add(Taps(one, x, y), Grey(two, 2 * x + i, 2 * y + j));
          ++count;
        }
      }
      squares += fit.ResidualSquares();
    }
  }
  return std::sqrt(squares / double(count));
}

}  // namespace qc::test
