// The run statistics: per substance the 95 and 5 percentiles by area, the median by count and the
// area-weighted average, with the three listing files they are derived through. Nothing is stored.
#include <charconv>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <utility>

#include "modelrun/internal.h"
#include "modelrun/modTulmo.h"
#include "runtime/Digits.h"
#include "runtime/Format.h"
#include "runtime/Math.h"
#include "runtime/Variant.h"

namespace modTulmo::detail {
namespace {

constexpr int kCells = 500;

// The text of each value of each substance, by cell: each number is written twice (full listing,
// sorted listing), and each area once per substance, but formatted once.
struct CellTexts {
  std::vector<std::vector<std::string>> value;  // [substance][cell]
  std::vector<std::vector<std::string>> area;   // [substance][cell]; shared when areas agree
};

bool SameBits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

CellTexts TextsOf(const MapTables& tables, int cells) {
  CellTexts t;
  t.value.resize(tables.value.size());
  t.area.resize(tables.area.size());
  for (std::size_t k = 0; k < tables.value.size(); ++k) {
    t.value[k].reserve(static_cast<std::size_t>(cells));
    for (int i = 0; i < cells; ++i) t.value[k].push_back(vb::SingleText(tables.value[k][static_cast<std::size_t>(i)]));
  }
  for (std::size_t k = 0; k < tables.area.size(); ++k) {
    const auto& area = tables.area[k];
    if (k > 0 && std::equal(area.begin(), area.begin() + cells, tables.area[0].begin(), SameBits)) {
      t.area[k] = t.area[0];
      continue;
    }
    t.area[k].reserve(static_cast<std::size_t>(cells));
    for (int i = 0; i < cells; ++i) t.area[k].push_back(vb::SingleText(area[static_cast<std::size_t>(i)]));
  }
  return t;
}

void WriteFullListing(const CellTexts& texts, const MapTables& tables, vb::TextWriter& full) {
  // The fifth field comes from a cell table that nothing fills: it stays empty.
  const std::string cellField;
  // i, j and n are 0..499 here: their "000" picture is the number padded to three digits. This
  // listing is over 5000 lines on every selection of a run, so it skips the general picture code.
  // The line's fields up to its number are put together in place, one append per line.
  auto put3 = [](char* at, int v) {
    char* p = at;
    if (v >= 1000) p = std::to_chars(p, p + 12, v / 1000).ptr;
    *p++ = static_cast<char>('0' + v / 100 % 10);
    *p++ = static_cast<char>('0' + v / 10 % 10);
    *p++ = static_cast<char>('0' + v % 10);
    return p;
  };
  std::string line;
  char head[64];
  for (int32_t k = 0; k < nosys; ++k)
    for (int i = 0; i <= 9; ++i)
      for (int j = 0; j <= 49; ++j) {
        const int n = j + 50 * i;
        if (n >= noseg) continue;
        char* p = std::to_chars(head, head + 12, k).ptr;
        *p++ = ' ';
        p = put3(p, i);
        *p++ = ' ';
        p = put3(p, j);
        *p++ = ' ';
        p = put3(p, n);
        *p++ = ' ';
        line.assign(head, static_cast<std::size_t>(p - head));
        line += cellField;
        line += "  ";
        const float v = ResultGrid(k, n);
        const bool known = static_cast<std::size_t>(k) < tables.value.size() && n < static_cast<int>(texts.value[k].size()) &&
                           SameBits(tables.value[k][static_cast<std::size_t>(n)], v);
        if (known)
          line += texts.value[k][static_cast<std::size_t>(n)];
        else
          line += vb::SingleText(v);
        full.WriteLine(line);
      }
}

// Descending selection sort of the first `count` positions; among equal maxima the first position
// wins, and each value keeps its own cell's area. Equal values keep the order the swaps leave
// them in, and the areas show it, so the result is the selection sort's own. Each step takes the
// first greatest value from a tree over the positions instead of scanning the rest: n log n
// rather than n * n / 2 comparisons. Where ">" orders nothing (a NaN) the scan itself runs.
// `cell` follows the swaps: the position each value came from.
void SortDescending(std::vector<float>& value, std::vector<float>& area, std::vector<int>& cell, int count) {
  bool unordered = false;
  for (int i = 0; i < count; ++i) unordered |= std::isnan(value[static_cast<std::size_t>(i)]);
  if (unordered || count < 16) {
    for (int i = 0; i < count; ++i) {
      int best = i;
      for (int j = i + 1; j < count; ++j)
        if (value[j] > value[best]) best = j;
      std::swap(value[i], value[best]);
      std::swap(area[i], area[best]);
      std::swap(cell[i], cell[best]);
    }
    return;
  }
  int leaves = 1;
  while (leaves < count) leaves *= 2;
  // Node n holds the position that a left-to-right scan of its range keeps, -1 for none.
  std::vector<int> tree(static_cast<std::size_t>(2 * leaves), -1);
  const auto keep = [&value](int left, int right) {
    if (left < 0) return right;
    if (right < 0) return left;
    return value[static_cast<std::size_t>(right)] > value[static_cast<std::size_t>(left)] ? right : left;
  };
  const auto update = [&](int position, bool present) {
    int node = leaves + position;
    tree[static_cast<std::size_t>(node)] = present ? position : -1;
    for (node /= 2; node >= 1; node /= 2)
      tree[static_cast<std::size_t>(node)] =
          keep(tree[static_cast<std::size_t>(2 * node)], tree[static_cast<std::size_t>(2 * node + 1)]);
  };
  for (int i = 0; i < count; ++i) tree[static_cast<std::size_t>(leaves + i)] = i;
  for (int node = leaves - 1; node >= 1; --node)
    tree[static_cast<std::size_t>(node)] =
        keep(tree[static_cast<std::size_t>(2 * node)], tree[static_cast<std::size_t>(2 * node + 1)]);
  for (int i = 0; i < count; ++i) {
    const int best = tree[1];
    std::swap(value[static_cast<std::size_t>(i)], value[static_cast<std::size_t>(best)]);
    std::swap(area[static_cast<std::size_t>(i)], area[static_cast<std::size_t>(best)]);
    std::swap(cell[static_cast<std::size_t>(i)], cell[static_cast<std::size_t>(best)]);
    update(i, false);
    if (best != i) update(best, true);
  }
}

}  // namespace

void AppendShare(std::string& line, double share) {
  // What Format(share, "0#.0") gives, without parsing the picture and building a string for each
  // of the 5500 lines: fifteen significant digits, rounded half away from zero at the first
  // decimal, at least two whole digits. Anything but a plain positive share goes through Format.
  if (!(share > 0) || share >= 1e15) {
    line += vb::Format(share, "0#.0");
    return;
  }
  char d[20];
  int exp = 0;
  vb::SignificantDigits(share, 15, d, exp);
  int size = 15;
  while (size > 0 && d[size - 1] == '0') --size;
  const int keep = exp + 2;  // digits down to the tenths
  if (keep < 0) {
    size = 0;
  } else if (keep < size) {
    const bool up = d[keep] >= '5';
    size = keep;
    if (up) {
      int i = keep - 1;
      while (i >= 0 && d[i] == '9') d[i--] = '0';
      if (i < 0) {
        for (int k = size; k > 0; --k) d[k] = d[k - 1];
        d[0] = '1';
        ++size;
        ++exp;
      } else {
        ++d[i];
      }
    }
    while (size > 0 && d[size - 1] == '0') --size;
  }
  if (size == 0) exp = 0;
  const auto digitAt = [&](int power) {
    const int i = exp - power;
    return i < 0 || i >= size ? '0' : d[i];
  };
  const int whole = (size == 0 || exp < 0) ? 0 : exp + 1;
  const int width = std::max(whole, 2);
  for (int power = width - 1; power >= 0; --power) line += power >= whole ? '0' : digitAt(power);
  line += '.';
  line += digitAt(-1);
}

std::vector<RunStatistic> WriteListingsAndStatistics(int32_t runid, MapTables& tables, vb::TextWriter& full) {
  // Only the cells the map supplied count: a cell it left out has no value and no area, and
  // taking its fill value into the sums would make the average and the shares meaningless.
  const int cells = noseg < 0 ? 0 : (noseg > kCells ? kCells : noseg);
  const CellTexts texts = TextsOf(tables, cells);
  WriteFullListing(texts, tables, full);
  const int medianPosition = cells / 2;  // 250 of a full map: the 251st greatest value
  std::vector<std::vector<int>> from(static_cast<std::size_t>(std::max(nosys, 0)));
  for (int32_t k = 0; k < nosys; ++k) {
    from[k].resize(static_cast<std::size_t>(cells));
    for (int i = 0; i < cells; ++i) from[k][static_cast<std::size_t>(i)] = i;
    SortDescending(tables.value[k], tables.area[k], from[k], cells);
  }

  std::vector<RunStatistic> stats(static_cast<std::size_t>(nosys));
  vb::TextWriter sorted("Sorted.txt");
  std::string line;
  for (int32_t k = 0; k < nosys; ++k) {
    const std::vector<float>& value = tables.value[k];
    const std::vector<float>& area = tables.area[k];
    RunStatistic& st = stats[k];
    bool found95 = false, found5 = false;
    float passedArea = 0;  // single precision, as the areas are
    double weighted = 0;
    for (int i = 0; i < cells; ++i) {
      passedArea += area[i];
      if (std::isinf(passedArea)) vb::Raise(6);  // a Single overflow, as the running sum is one
      // Percentage of the area whose values are at most the value at i.
      const double share = vb::Div(100.0 * (tables.totalArea - passedArea), tables.totalArea);
      char head[40] = "Stof ";
      char* p = std::to_chars(head + 5, head + 17, k).ptr;
      *p++ = ' ';
      p = std::to_chars(p, p + 12, i).ptr;
      *p++ = ' ';
      *p++ = ' ';
      line.assign(head, static_cast<std::size_t>(p - head));
      const std::size_t c = static_cast<std::size_t>(from[k][static_cast<std::size_t>(i)]);
      line += texts.value[k][c];
      line += " opp: ";
      line += texts.area[k][c];
      line += ' ';
      AppendShare(line, share);
      sorted.WriteLine(line);
      if (share < 95.0 && !found95) {
        st.p95 = value[i];
        found95 = true;
      }
      if (i == medianPosition) st.median = value[i];
      if (share < 5.0 && !found5) {
        st.p5 = value[i];
        found5 = true;
      }
      weighted += static_cast<double>(area[i]) * value[i];  // exact: two Singles fit a Double's mantissa
    }
    st.average = vb::Div(weighted, tables.totalArea);
  }
  sorted.Close();
  full.Close();

  vb::TextWriter statFile(std::to_string(runid) + "-stat.txt");
  statFile.WriteLine("Stof   95%      median   avg      5%");
  for (int32_t k = 0; k < nosys; ++k) {
    const RunStatistic& st = stats[k];
    statFile.WriteLine("Stof " + std::to_string(k) + " " + vb::Format(st.p95, "0.00E+00") + " " +
                       vb::Format(st.median, "0.00E+00") + " " + vb::Format(st.average, "0.00E+00") + " " +
                       vb::Format(st.p5, "0.00E+00"));
  }
  statFile.Close();
  return stats;
}

}  // namespace modTulmo::detail
