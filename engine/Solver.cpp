// Banded LU in the manner of LAPACK's gbtrf: row interchanges within the band, the upper factor
// widening to kl + ku, multipliers kept unpermuted and applied in order during the solve.
#include "engine/Solver.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numeric>
#include <queue>

namespace engine {

void SparseMatrix::Add(int i, int j, double v) {
  auto& r = rows_[i];
  for (auto& e : r)
    if (e.first == j) {
      e.second += v;
      return;
    }
  r.emplace_back(j, v);
}

double SparseMatrix::At(int i, int j) const {
  for (const auto& e : rows_[i])
    if (e.first == j) return e.second;
  return 0.0;
}

std::vector<double> SparseMatrix::Multiply(const std::vector<double>& x) const {
  std::vector<double> y(rows_.size(), 0.0);
  for (size_t i = 0; i < rows_.size(); ++i) {
    double s = 0;
    for (const auto& e : rows_[i]) s += e.second * x[e.first];
    y[i] = s;
  }
  return y;
}

double SparseMatrix::NormInf() const {
  double m = 0;
  for (const auto& r : rows_) {
    double s = 0;
    for (const auto& e : r) s += std::fabs(e.second);
    m = std::max(m, s);
  }
  return m;
}

int Bandwidth(const SparseMatrix& a, const std::vector<int>& inv) {
  int bw = 0;
  for (int i = 0; i < a.Size(); ++i)
    for (const auto& e : a.Row(i)) bw = std::max(bw, std::abs(inv[i] - inv[e.first]));
  return bw;
}

std::vector<int> ReverseCuthillMcKee(const SparseMatrix& a) {
  const int n = a.Size();
  std::vector<std::vector<int>> adj(n);
  for (int i = 0; i < n; ++i)
    for (const auto& e : a.Row(i))
      if (e.first != i) {
        adj[i].push_back(e.first);
        adj[e.first].push_back(i);
      }
  for (auto& v : adj) {
    std::sort(v.begin(), v.end());
    v.erase(std::unique(v.begin(), v.end()), v.end());
  }
  std::vector<int> order;
  order.reserve(n);
  std::vector<char> seen(n, 0);
  while (static_cast<int>(order.size()) < n) {
    int start = -1;
    for (int i = 0; i < n; ++i)
      if (!seen[i] && (start < 0 || adj[i].size() < adj[start].size())) start = i;
    std::queue<int> q;
    q.push(start);
    seen[start] = 1;
    while (!q.empty()) {
      const int v = q.front();
      q.pop();
      order.push_back(v);
      std::vector<int> next;
      for (int u : adj[v])
        if (!seen[u]) seen[u] = 1, next.push_back(u);
      std::sort(next.begin(), next.end(), [&](int x, int y) {
        return adj[x].size() != adj[y].size() ? adj[x].size() < adj[y].size() : x < y;
      });
      for (int u : next) q.push(u);
    }
  }
  std::reverse(order.begin(), order.end());
  return order;
}

namespace {

// row[t] -= l * pivot[t] for t < len, two at a time: each lane rounds as the scalar operations
// do, so the results are the same to the bit.
void SubtractMultiple(double* row, const double* pivot, double l, int len) {
  using Pair = double __attribute__((vector_size(16)));
  const Pair ll = {l, l};
  int t = 0;
  for (; t + 2 <= len; t += 2) {
    Pair a, b;
    std::memcpy(&a, row + t, sizeof a);
    std::memcpy(&b, pivot + t, sizeof b);
    a -= ll * b;
    std::memcpy(row + t, &a, sizeof a);
  }
  if (t < len) row[t] -= l * pivot[t];
}

constexpr size_t kMaxBandEntries = size_t{1} << 24;  // 128 MiB of band storage
}  // namespace

bool BandedSolver::Factor(const SparseMatrix& a) {
  a_ = &a;
  n_ = a.Size();
  perm_.resize(n_);
  std::iota(perm_.begin(), perm_.end(), 0);
  inv_ = perm_;
  int bw = Bandwidth(a, inv_);
  stats_ = SolveStats{};
  if (bw > 32) {
    std::vector<int> order = ReverseCuthillMcKee(a);
    std::vector<int> inv(n_);
    for (int k = 0; k < n_; ++k) inv[order[k]] = k;
    const int bw2 = Bandwidth(a, inv);
    if (bw2 < bw) {
      perm_ = order;
      inv_ = inv;
      bw = bw2;
      stats_.reordered = true;
    }
  }
  stats_.bandwidth = bw;
  kl_ = ku_ = bw;
  // A hand-made grid of odd topology can leave a band that no reordering narrows; its storage
  // would run to gigabytes, so it is refused with a message instead of exhausting memory.
  tooWide_ = static_cast<size_t>(n_) * static_cast<size_t>(2 * kl_ + ku_ + 1) > kMaxBandEntries;
  if (tooWide_) return false;
  normInf_ = a.NormInf();
  // The transport matrices are column diagonally dominant, so row interchanges are rare: the
  // band first leaves no room for their fill and is laid out again with it only when one is
  // needed. Up to that point both layouts compute the same numbers.
  const Outcome first = FactorBand(a, false);
  if (first != Outcome::NeedsRoom) return first == Outcome::Done;
  return FactorBand(a, true) == Outcome::Done;
}

BandedSolver::Outcome BandedSolver::FactorBand(const SparseMatrix& a, bool room) {
  uw_ = room ? kl_ + ku_ : ku_;
  w_ = kl_ + uw_ + 1;
  ab_.assign(static_cast<size_t>(n_) * w_, 0.0);
  // The last column of each row that can hold a nonzero, and the last row of each column below
  // the diagonal that holds a multiplier: the band of a grid is mostly zero beyond them, and
  // updates with an exact zero change nothing, so they are not made. (Every zero in the band
  // is +0, so x - l*0 is x even when x is 0.)
  rowEnd_.resize(n_);
  std::iota(rowEnd_.begin(), rowEnd_.end(), 0);
  lowEnd_.assign(n_, 0);
  for (int i = 0; i < n_; ++i)
    for (const auto& e : a.Row(i)) {
      const int r = inv_[i], c = inv_[e.first];
      At(r, c) += e.second;
      rowEnd_[r] = std::max(rowEnd_[r], c);
    }

  pivot_.assign(n_, 0);
  zeroPivot_ = -1;
  pivoted_ = false;
  for (int k = 0; k < n_; ++k) {
    const int last = std::min(n_ - 1, k + kl_);
    int p = k;
    double best = std::fabs(AtC(k, k));
    for (int r = k + 1; r <= last; ++r)
      if (std::fabs(AtC(r, k)) > best) best = std::fabs(AtC(r, k)), p = r;
    pivot_[k] = p;
    if (best == 0.0 || !std::isfinite(best)) {
      zeroPivot_ = perm_[k];
      return Outcome::Singular;
    }
    const int colEnd = std::min(n_ - 1, k + uw_);
    if (p != k) {
      if (!room) return Outcome::NeedsRoom;
      for (int j = k; j <= colEnd; ++j) std::swap(At(k, j), At(p, j));
      std::swap(rowEnd_[k], rowEnd_[p]);
      pivoted_ = true;
    }
    const int end = std::min(rowEnd_[k], colEnd);
    const double piv = AtC(k, k);
    lowEnd_[k] = k;
    for (int r = k + 1; r <= last; ++r) {
      if (AtC(r, k) == 0.0) continue;
      const double l = AtC(r, k) / piv;
      At(r, k) = l;
      if (l == 0.0) continue;
      lowEnd_[k] = r;
      // Both rows are contiguous in the band storage from column k + 1 on.
      double* row = &At(r, k + 1);
      const double* pivotRow = &ab_[static_cast<size_t>(k) * w_ + (1 + kl_)];
      SubtractMultiple(row, pivotRow, l, end - k);
      rowEnd_[r] = std::max(rowEnd_[r], end);
    }
  }
  return Outcome::Done;
}

std::vector<double> BandedSolver::SolveFactored(const std::vector<double>& pb) const {
  std::vector<double> x = pb;
  if (!pivoted_) {
    // Without interchanges each x[r] takes its updates in the same order row by row, reading
    // the multipliers of a row where they lie side by side. A multiplier of 0 changes nothing,
    // as x holds no -0 (the right-hand sides are sums that start at +0), so whole rows are taken.
    for (int r = 1; r < n_; ++r) {
      const double* lrow = &ab_[static_cast<size_t>(r) * w_ + kl_ - r];  // lrow[k] = L(r, k)
      double s = x[r];
      for (int k = std::max(0, r - kl_); k < r; ++k) s -= lrow[k] * x[k];
      x[r] = s;
    }
  } else {
    for (int k = 0; k < n_; ++k) {
      if (pivot_[k] != k) std::swap(x[k], x[pivot_[k]]);
      const int last = lowEnd_[k];
      for (int r = k + 1; r <= last; ++r) x[r] -= AtC(r, k) * x[k];
    }
  }
  for (int i = n_ - 1; i >= 0; --i) {
    const int colEnd = rowEnd_[i];
    double s = x[i];
    for (int j = i + 1; j <= colEnd; ++j) s -= AtC(i, j) * x[j];
    x[i] = s / AtC(i, i);
  }
  return x;
}

std::vector<double> BandedSolver::Solve(const std::vector<double>& b) {
  std::vector<double> pb(n_);
  for (int i = 0; i < n_; ++i) pb[inv_[i]] = b[i];
  std::vector<double> px = SolveFactored(pb);
  std::vector<double> x(n_);
  for (int i = 0; i < n_; ++i) x[i] = px[inv_[i]];
  // One step of iterative refinement against the unfactored matrix.
  auto residual = [&](const std::vector<double>& xx) {
    std::vector<double> r = a_->Multiply(xx);
    for (int i = 0; i < n_; ++i) r[i] = b[i] - r[i];
    return r;
  };
  std::vector<double> r = residual(x);
  for (int i = 0; i < n_; ++i) pb[inv_[i]] = r[i];
  const std::vector<double> pd = SolveFactored(pb);
  for (int i = 0; i < n_; ++i) x[i] += pd[inv_[i]];
  r = residual(x);
  double rn = 0, xn = 0, bn = 0;
  for (int i = 0; i < n_; ++i) {
    rn = std::max(rn, std::fabs(r[i]));
    xn = std::max(xn, std::fabs(x[i]));
    bn = std::max(bn, std::fabs(b[i]));
  }
  const double denom = normInf_ * xn + bn;
  const double rel = denom > 0 ? rn / denom : (rn > 0 || !std::isfinite(rn) ? INFINITY : 0.0);
  stats_.residual = std::max(stats_.residual, std::isfinite(rel) ? rel : INFINITY);
  return x;
}

}  // namespace engine
