// The map geometry's arithmetic in map units: rectangles, a point inside rings, distances to
// segments and rings, and the bounds of rings.
#include "platform/map/Geometry.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace mapctl {

// Orders the corners whatever their order, with Y growing upward: (5,1) and (2,4) give Left 2, Top
// 4, Right 5, Bottom 1.
Rectangle Rectangle::FromCorners(const Point& a, const Point& b) {
  return {std::min(a.X, b.X), std::max(a.Y, b.Y), std::max(a.X, b.X), std::min(a.Y, b.Y)};
}

bool Rectangle::Contains(const Point& p) const {
  return p.X >= Left && p.X <= Right && p.Y >= Bottom && p.Y <= Top;
}

// Keeps the centre and multiplies width and height by factor: factor 2 doubles both, 0.5 halves
// them.
void Rectangle::ScaleRectangle(double factor) {
  Point c = Center();
  double hw = Width() * factor / 2, hh = Height() * factor / 2;
  Left = c.X - hw;
  Right = c.X + hw;
  Bottom = c.Y - hh;
  Top = c.Y + hh;
}

void Rectangle::Offset(double dx, double dy) {
  Left += dx;
  Right += dx;
  Top += dy;
  Bottom += dy;
}

Rectangle Rectangle::United(const Rectangle& other) const {
  // A null rectangle adds nothing, so a union can start from one.
  if (IsNull()) return other;
  if (other.IsNull()) return *this;
  return {std::min(Left, other.Left), std::max(Top, other.Top), std::max(Right, other.Right),
          std::min(Bottom, other.Bottom)};
}

// The parity flag runs across all rings, so a ring lying inside another cuts a hole: a point in
// both is outside. Rings of fewer than three points are skipped.
bool RingsContain(const std::vector<Ring>& rings, const Point& p) {
  bool inside = false;
  for (const Ring& ring : rings) {
    size_t n = ring.size();
    if (n < 3) continue;
    // Half-open crossing rule: a point on an edge shared by two cells lies in one of them.
    for (size_t i = 0, j = n - 1; i < n; j = i++) {
      const Point& a = ring[i];
      const Point& b = ring[j];
      // Each edge must have exactly one end above p.Y, which also keeps b.Y - a.Y nonzero for the
      // division below.
      if ((a.Y > p.Y) != (b.Y > p.Y)) {
        double x = a.X + (p.Y - a.Y) * (b.X - a.X) / (b.Y - a.Y);
        if (p.X < x) inside = !inside;
      }
    }
  }
  return inside;
}

double DistanceToSegment(const Point& p, const Point& a, const Point& b) {
  double dx = b.X - a.X, dy = b.Y - a.Y;
  double len2 = dx * dx + dy * dy;
  // t is where p projects onto the line through a and b, clamped to the segment; a zero-length
  // segment gives t 0, the distance to a.
  double t = len2 > 0 ? ((p.X - a.X) * dx + (p.Y - a.Y) * dy) / len2 : 0;
  t = std::clamp(t, 0.0, 1.0);
  return std::hypot(p.X - (a.X + t * dx), p.Y - (a.Y + t * dy));
}

// Open rings are measured as polylines and a one-point ring as a point; with nothing to measure
// the result stays at the largest double.
double DistanceToRings(const std::vector<Ring>& rings, const Point& p, bool closed) {
  double best = std::numeric_limits<double>::max();
  for (const Ring& ring : rings) {
    if (ring.size() == 1) best = std::min(best, std::hypot(p.X - ring[0].X, p.Y - ring[0].Y));
    for (size_t i = 1; i < ring.size(); ++i) best = std::min(best, DistanceToSegment(p, ring[i - 1], ring[i]));
    if (closed && ring.size() > 2) best = std::min(best, DistanceToSegment(p, ring.back(), ring.front()));
  }
  return best;
}

Rectangle BoundsOf(const std::vector<Ring>& rings) {
  Rectangle r{0, -1, -1, 0};  // null until a point is seen
  bool any = false;
  for (const Ring& ring : rings)
    for (const Point& p : ring) {
      if (!any) {
        r = {p.X, p.Y, p.X, p.Y};
        any = true;
      } else {
        r.Left = std::min(r.Left, p.X);
        r.Right = std::max(r.Right, p.X);
        r.Top = std::max(r.Top, p.Y);
        r.Bottom = std::min(r.Bottom, p.Y);
      }
    }
  return r;
}

}  // namespace mapctl
