// The chart control: its grid of cells and labels, and the chart drawn from it.
#include <gtest/gtest.h>

#include <QCategoryAxis>
#include <QCoreApplication>
#include <QChartView>
#include <QGraphicsScene>
#include <QGraphicsTextItem>
#include <QLegend>
#include <QLegendMarker>
#include <QLineSeries>

#include <algorithm>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/chart/MSChart.h"
#include "runtime/Variant.h"
#include "runtime/VbError.h"

TEST(MSChart, CurrentCellCarriesLabelsAndValuesAndResizingKeepsThem) {
  chart::MSChart c("MSChart0");
  c.SetRowCount(50);
  c.SetColumnCount(3);
  c.SetRow(2);
  c.SetRowLabel("1.6");
  c.SetColumn(3);
  c.SetColumnLabel("South bank");
  c.SetData("1.25E-03");
  EXPECT_EQ(c.RowLabelAt(2), "1.6");
  EXPECT_EQ(c.ColumnLabelAt(3), "South bank");
  EXPECT_DOUBLE_EQ(c.ValueAt(2, 3), 0.00125);
  EXPECT_EQ(c.Data(), "0.00125");
  c.SetData("not a number");
  EXPECT_EQ(c.ValueAt(2, 3), 0);
  c.SetData("1.5");
  c.SetRowCount(10);  // shrinking keeps what stays inside
  EXPECT_DOUBLE_EQ(c.ValueAt(2, 3), 1.5);
  for (int bad : {0, 11}) EXPECT_THROW(c.SetRow(bad), vb::VbError) << bad;
  EXPECT_THROW(c.SetColumn(4), vb::VbError);

  c.Rebuild();
  auto series = c.View()->chart()->series();
  ASSERT_EQ(series.size(), 3);
  EXPECT_EQ(series[2]->name(), "South bank");
  auto* line = qobject_cast<QLineSeries*>(series[2]);
  ASSERT_NE(line, nullptr);
  EXPECT_EQ(line->count(), 10);
  EXPECT_DOUBLE_EQ(line->at(1).y(), 1.5);
}

TEST(MSChart, EveryTenthRowIsLabelledAndTheTitleKeepsItsEnds) {
  chart::MSChart c("MSChart0");
  c.resize(650, 180);
  c.SetRowCount(50);
  c.SetColumnCount(3);
  for (int r = 1; r <= 50; ++r) {
    c.SetRow(r);
    c.SetRowLabel(std::to_string(r * 8 / 10) + "." + std::to_string(r * 8 % 10));
  }
  const std::string title = "Sea" + std::string(57, ' ') + "(km from mouth)" + std::string(66, ' ') + "River";
  c.SetXAxisTitle(title);
  c.Rebuild();
  c.Rebuild();  // the axes are kept, not stacked
  const auto axes = c.View()->chart()->axes(Qt::Horizontal);
  ASSERT_EQ(axes.size(), 1);
  EXPECT_EQ(c.View()->chart()->axes().size(), 2);
  auto* x = qobject_cast<QCategoryAxis*>(axes[0]);
  ASSERT_NE(x, nullptr);
  EXPECT_EQ(x->categoriesLabels(), (QStringList{"8.0", "16.0", "24.0", "32.0", "40.0"}));
  const QString shown = x->titleText();
  EXPECT_TRUE(shown.startsWith("Sea")) << shown.toStdString();
  EXPECT_TRUE(shown.endsWith("River")) << shown.toStdString();
  EXPECT_FALSE(shown.contains(' '));  // a plain blank run would fold into one
  EXPECT_EQ(c.XAxisTitle(), title);
}

// A chart behind others is not laid out at every change; it is drawn once it is shown.
TEST(MSChart, AHiddenChartIsDrawnWhenItIsShown) {
  QWidget window;
  window.resize(700, 200);
  auto* c = new chart::MSChart("MSChart1", &window);
  c->resize(650, 180);
  window.show();
  c->hide();
  c->SetRowCount(5);
  c->SetColumnCount(2);
  c->SetData("3");
  QCoreApplication::processEvents();
  EXPECT_TRUE(c->View()->chart()->series().isEmpty());
  c->show();
  ASSERT_EQ(c->View()->chart()->series().size(), 2);
  EXPECT_DOUBLE_EQ(qobject_cast<QLineSeries*>(c->View()->chart()->series()[0])->at(0).y(), 3);
  // Shown, it follows its changes on the next turn of the event loop.
  c->SetColumnCount(3);
  QCoreApplication::processEvents();
  EXPECT_EQ(c->View()->chart()->series().size(), 3);
}

namespace {

// The x axis title as drawn: its item in the chart's scene, found by its first word.
const QGraphicsTextItem* DrawnTitle(const chart::MSChart& c) {
  for (QGraphicsItem* item : c.View()->scene()->items()) {
    const auto* text = dynamic_cast<const QGraphicsTextItem*>(item);
    if (text && text->isVisible() && text->toPlainText().contains("Sea")) return text;
  }
  return nullptr;
}

}  // namespace

// With no run shown (a new window, or the shown run deleted) the title stands below the plot, as
// on a chart with values, and is not cut.
TEST(MSChart, AnEmptyChartKeepsItsTitleBelowThePlot) {
  const std::string title = "Sea" + std::string(57, ' ') + "(km from mouth)" + std::string(66, ' ') + "River";
  const struct {
    const char* what;
    int rows, columns;
  } cases[] = {{"with values", 50, 3}, {"never filled", 0, 0}, {"emptied", 0, 3}};
  QWidget window;
  window.resize(700, 220);
  window.show();
  double filledTop = 0;
  for (const auto& k : cases) {
    chart::MSChart c("MSChart0", &window);
    c.resize(650, 200);
    c.SetXAxisTitle(title);
    if (k.columns == 3 && k.rows == 0) {  // a run shown first, then taken away
      c.SetRowCount(50);
      c.SetColumnCount(3);
      c.Rebuild();
    }
    c.SetRowCount(k.rows);
    c.SetColumnCount(k.columns);
    for (int r = 1; r <= k.rows; ++r) {
      c.SetRow(r);
      c.SetRowLabel(std::to_string(r));
      c.SetData(std::to_string(r));
    }
    c.show();
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
    const QGraphicsTextItem* drawn = DrawnTitle(c);
    ASSERT_NE(drawn, nullptr) << k.what;
    const QRectF plot = c.View()->chart()->plotArea();
    const QRectF at = drawn->sceneBoundingRect();
    EXPECT_GT(at.top(), plot.bottom()) << k.what;
    EXPECT_TRUE(drawn->toPlainText().contains("River")) << k.what << ": " << drawn->toPlainText().toStdString();
    if (k.rows > 0)
      filledTop = at.top();
    else
      EXPECT_NEAR(at.top(), filledTop, 6) << k.what;
    // Nothing in the legend for an empty chart beyond the columns it has.
    int shownMarkers = 0;
    for (QLegendMarker* m : c.View()->chart()->legend()->markers()) shownMarkers += m->isVisible() ? 1 : 0;
    EXPECT_EQ(shownMarkers, k.columns) << k.what;
  }
}

// The y axis ticks as drawn: the texts in scientific form in the chart's scene, top to bottom.
namespace {
std::vector<std::string> DrawnTicks(const chart::MSChart& c) {
  std::vector<std::pair<double, std::string>> found;
  for (QGraphicsItem* item : c.View()->scene()->items()) {
    const auto* text = dynamic_cast<const QGraphicsTextItem*>(item);
    if (!text || !text->isVisible()) continue;
    const QString t = text->toPlainText();
    if (t.contains("E+") || t.contains("E-")) found.emplace_back(text->scenePos().y(), t.toStdString());
  }
  std::sort(found.begin(), found.end());
  std::vector<std::string> ticks;
  for (const auto& f : found) ticks.push_back(f.second);
  return ticks;
}
}  // namespace

// Ticks that would print alike in the window's 0.00E+00 get the digits that tell them apart; ticks
// that differ already keep that form.
TEST(MSChart, TicksThatWouldPrintAlikeGetTheDigitsThatTellThemApart) {
  const struct {
    const char* what;
    std::vector<double> values;
    int digits;  // of the mantissa, 0 for more than two
  } cases[] = {
      {"a nearly uniform estuary", {1.0, 1.0004, 1.0011, 1.0018, 1.0026}, 0},
      {"a change in the fifth digit", {31.7501, 31.7502, 31.7504, 31.7507}, 0},
      {"salinity from sea to river", {0.2, 5, 17, 31.75}, 2},
      {"a constant line", {3, 3, 3}, 2},
      {"small concentrations", {1.2e-6, 3.4e-6, 8.9e-6}, 2},
  };
  QWidget window;
  window.resize(700, 260);
  window.show();
  for (const auto& k : cases) {
    SCOPED_TRACE(k.what);
    chart::MSChart c("MSChart0", &window);
    c.resize(650, 240);
    c.SetRowCount(static_cast<int>(k.values.size()));
    c.SetColumnCount(1);
    for (size_t r = 0; r < k.values.size(); ++r) {
      c.SetRow(static_cast<int>(r) + 1);
      c.SetRowLabel(std::to_string(r));
      c.SetData(vb::DoubleText(k.values[r]));
    }
    c.show();
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
    const std::vector<std::string> ticks = DrawnTicks(c);
    ASSERT_GE(ticks.size(), 3u);
    std::set<std::string> distinct(ticks.begin(), ticks.end());
    EXPECT_EQ(distinct.size(), ticks.size()) << testing::PrintToString(ticks);
    const size_t mantissa = ticks[0].find('E') - ticks[0].find('.') - 1;
    if (k.digits)
      EXPECT_EQ(mantissa, static_cast<size_t>(k.digits)) << ticks[0];
    else
      EXPECT_GT(mantissa, 2u) << ticks[0];
  }
}
