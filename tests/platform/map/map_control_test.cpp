// The map widget: extents at the widget's aspect ratio, conversions after zoom and pan, the
// interactive tools, the draw notifications, the legend, and a rendering of the result grid.
#include <gtest/gtest.h>

#include <QScrollBar>
#include <shapefil.h>

#include <QApplication>
#include <QHBoxLayout>
#include <QImage>
#include <QMouseEvent>
#include <QTimer>
#include <cmath>
#include <filesystem>

#include "platform/map/Colors.h"
#include "platform/map/Legend.h"
#include "platform/map/Map.h"
#include "platform/map/ToolPictures.h"
#include "runtime/VbError.h"
#include "tests/platform/map/ShapeFixture.h"
#include "tests/support/TestDir.h"

using mapctl::Map;
using mapctl::Point;
using mapctl::Rectangle;

namespace {

// Writes a shapefile holding one square polygon from (0,0) to (size,size), with field V set to 1,
// and opens it as a layer. The tests rely on its full extent being 0..size on both axes.
std::shared_ptr<mapctl::MapLayer> Square(const std::string& name, double size) {
  fixture::WriteLayer(name + ".shp", SHPT_POLYGON, {{fixture::Box(0, 0, size, size)}}, {{"V", {1}}});
  return std::make_shared<mapctl::MapLayer>(name + ".shp");
}

// Delivers the event synchronously. A move reports no triggering button and every other type
// reports the left button, while `held` gives the buttons that are down during the event. The
// global position is mapped from the widget position, so a handler reading either one gets the
// same point.
void SendMouse(QWidget& w, QEvent::Type type, QPoint at, Qt::MouseButtons held) {
  QMouseEvent e(type, QPointF(at), QPointF(w.mapToGlobal(at)), type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                held, Qt::NoModifier);
  QApplication::sendEvent(&w, &e);
}

// Presses at `from`; once the map runs its own loop, drags to `to` and lets go.
void Drag(Map& map, QPoint from, QPoint to) {
  // The move and release are queued before the press because the press may not return until the
  // map's loop ends. The timer is tied to the map, so it is dropped if the map goes first.
  QTimer::singleShot(0, &map, [&map, to] {
    SendMouse(map, QEvent::MouseMove, to, Qt::LeftButton);
    SendMouse(map, QEvent::MouseButtonRelease, to, Qt::NoButton);
  });
  SendMouse(map, QEvent::MouseButtonPress, from, Qt::LeftButton);
}

// All four sides are compared within 1e-9, so rounding in the pixel, twip and unit scaling does
// not fail the check.
void ExpectRect(const Rectangle& r, double left, double top, double right, double bottom) {
  EXPECT_NEAR(r.Left, left, 1e-9);
  EXPECT_NEAR(r.Top, top, 1e-9);
  EXPECT_NEAR(r.Right, right, 1e-9);
  EXPECT_NEAR(r.Bottom, bottom, 1e-9);
}

// The class-break colouring the result window gives a field.
std::shared_ptr<mapctl::ClassBreaksRenderer> ResultRenderer(const mapctl::MapLayer& layer, const std::string& field,
                                                            int classes) {
  auto r = std::make_shared<mapctl::ClassBreaksRenderer>();
  // N classes take N-1 breaks, so classes 10 gives 9 breaks, indexed 0..8.
  r->SetBreakCount(classes - 1);
  r->SetField(field);
  for (int i = 0; i < classes; ++i) r->ClassSymbol(i).Outline = false;
  const auto range = layer.FieldRange(field);
  // value() throws std::bad_optional_access when the field has no numbers at all, for example on a
  // layer without features.
  const double lo = range.value().Minimum, hi = range.value().Maximum;
  // Decade bounds, with the top rounded up and the bottom rounded down. For hi 1234.5, log10 is
  // 3.09, and adding 0.5 rounds to 4. For lo 1.5e-5, log10 is -4.82, and subtracting 0.5 rounds to
  // -5. A zero maximum puts the top at 0, and a zero minimum puts the bottom five decades under
  // the top.
  double top = hi == 0 ? 0 : std::nearbyint(std::log10(hi) + 0.5);
  double bottom = lo == 0 ? top - 5 : std::nearbyint(std::log10(lo) - 0.5);
  for (int i = 0; i < r->BreakCount(); ++i) {
    // PSU1 gets fixed breaks 0, 4, ..., 32. Other fields get breaks evenly spaced in log10 between
    // the bounds. With bottom -5, top 4 and 9 breaks, break i is 10^(i-5), which runs 1e-5..1e3.
    if (field == "PSU1") {
      r->SetBreak(i, i * 4);
      r->RampColors(0xFF0000, 0xFFFF00);
    } else {
      r->SetBreak(i, std::pow(10.0, bottom + (top - bottom) * i / r->BreakCount()));
      r->RampColors(0xFF0000, 0x00FFFF);
    }
  }
  return r;
}

QPoint PixelOf(const Map& map, const Point& p) {
  // FromMapPoint gives twips. Dividing by 15 gives the widget pixel, truncated toward zero. In the
  // render test the map sits at the panel's origin, so this is also the panel pixel.
  Point t = map.FromMapPoint(p);
  return {static_cast<int>(t.X / 15), static_cast<int>(t.Y / 15)};
}

}  // namespace

TEST(MapControl, ExtentKeepsTheAspectRatioAndConversionsFollowZoomAndScale) {
  Map map;
  map.resize(200, 100);
  // With no layers there is nothing to fit, so the extent stays null.
  EXPECT_TRUE(map.Extent().IsNull());
  ASSERT_TRUE(map.Layers().Add(Square("sq", 1000)));
  // Top holds the larger y, so the square reads top 1000 and bottom 0.
  ExpectRect(map.FullExtent(), 0, 1000, 1000, 0);
  // 1000 x 1000 into 200 x 100 pixels: 10 units a pixel, widened about the centre.
  ExpectRect(map.Extent(), -500, 1000, 1500, 0);
  // Twip (0,0) is the top-left pixel, which lands on the extent's left and top.
  Point origin = map.ToMapPoint(0, 0);
  EXPECT_DOUBLE_EQ(origin.X, -500);
  EXPECT_DOUBLE_EQ(origin.Y, 1000);
  Point centre = map.ToMapPoint(100 * 15, 50 * 15);  // twips
  EXPECT_DOUBLE_EQ(centre.X, 500);
  EXPECT_DOUBLE_EQ(centre.Y, 500);  // y grows upwards
  // 150 twips is 10 pixels, and at 10 units a pixel that makes 100 units.
  EXPECT_DOUBLE_EQ(map.ToMapDistance(150), 100);

  // A 100 by 100 request into 200 by 100 pixels gives 1 unit a pixel. The height fits exactly and
  // the width widens to 200 units about x 50.
  map.SetExtent({0, 100, 100, 0});
  ExpectRect(map.Extent(), -50, 100, 150, 0);
  EXPECT_DOUBLE_EQ(map.ToMapPoint(1500, 750).X, 50);
  // 100 twips is 100/15 pixels, and at 1 unit a pixel that is 100/15 units.
  EXPECT_DOUBLE_EQ(map.ToMapDistance(100), 100.0 / 15);

  Rectangle out = map.Extent();
  // Scaling by 1.5 about the centre (50,50) turns the 200 by 100 extent into 300 by 150.
  out.ScaleRectangle(1.5);
  map.SetExtent(out);
  ExpectRect(map.Extent(), -100, 125, 200, -25);
  // Converting a twip point to map units and back must return the same twips.
  Point back = map.FromMapPoint(map.ToMapPoint(321, 123));
  EXPECT_NEAR(back.X, 321, 1e-9);
  EXPECT_NEAR(back.Y, 123, 1e-9);

  map.SetExtent({0, -1, -1, 0});  // null: ignored
  map.SetExtent({0, NAN, 1, 0});  // non-finite: ignored
  ExpectRect(map.Extent(), -100, 125, 200, -25);
  map.resize(100, 100);  // a resize keeps the extent asked for, refitted
  // The asked 300 by 150 extent goes into a square widget. The width 300 sets 3 units a pixel, so
  // the height becomes 300 about y 50.
  ExpectRect(map.Extent(), -100, 200, 200, -100);
}

TEST(MapControl, LayerCollectionAddsInFrontRefusesInvalidAndRaisesOutOfRange) {
  Map map;
  // A layer whose file is missing is not valid and is refused, as is a null layer.
  EXPECT_FALSE(map.Layers().Add(std::make_shared<mapctl::MapLayer>("missing.shp")));
  EXPECT_FALSE(map.Layers().Add(nullptr));
  EXPECT_EQ(map.Layers().Count(), 0);
  auto a = Square("a", 10), b = Square("b", 20);
  map.Layers().Add(a);
  map.Layers().Add(b);
  // The layer added last takes index 0.
  EXPECT_EQ(map.Layers().Item(0), b);
  // The full extent covers every layer: the union of the 10 and 20 squares.
  ExpectRect(map.FullExtent(), 0, 20, 20, 0);
  map.Layers().Remove(0);
  EXPECT_EQ(map.Layers().Item(0), a);
  // After the removal only index 0 exists, so index 1 and index -1 both raise.
  EXPECT_THROW(map.Layers().Item(1), vb::VbError);
  EXPECT_THROW(map.Layers().Remove(-1), vb::VbError);
  map.Layers().Clear();
  EXPECT_EQ(map.Layers().Count(), 0);
}

TEST(MapControl, DraggedRectangleAndPanFromAMouseDownHandler) {
  Map map;
  map.resize(200, 100);
  map.show();
  map.Layers().Add(Square("sq", 1000));  // extent -500..1500 x 0..1000, 10 units a pixel
  std::optional<Rectangle> tracked;
  bool pan = false;
  // The handler decides, per press, whether the press starts tracking or panning. Coordinates
  // arrive in twips, so they are never negative inside the widget.
  QObject::connect(&map, &Map::MouseDown, [&](int button, int, double x, double y) {
    EXPECT_EQ(button, 1);
    EXPECT_GE(x, 0);
    EXPECT_GE(y, 0);
    if (pan)
      map.Pan();
    else
      tracked = map.TrackRectangle();
  });

  // Pixel (50,20) maps to x -500+50*10 = 0 and y 1000-20*10 = 800. Pixel (150,70) maps to 1000 and
  // 300.
  Drag(map, {50, 20}, {150, 70});
  ASSERT_TRUE(tracked);
  ExpectRect(*tracked, 0, 800, 1000, 300);
  // A one-pixel drag makes TrackRectangle return an empty optional, which overwrites the earlier
  // result.
  Drag(map, {50, 20}, {50, 21});  // a click is no rectangle
  EXPECT_FALSE(tracked);

  // The extent is fitted to -500..1500 by 0..1000 again, and the grabbed point is the centre
  // (500,500).
  map.SetExtent({0, 1000, 1000, 0});
  Point grabbed = map.ToMapPoint(100 * 15, 50 * 15);
  pan = true;
  // The drag goes 30 pixels right and 20 up, so the extent shifts by -300 in x and by -200 in y.
  Drag(map, {100, 50}, {130, 30});
  Point under = map.ToMapPoint(130 * 15, 30 * 15);  // the grabbed point followed the pointer
  EXPECT_NEAR(under.X, grabbed.X, 1e-9);
  EXPECT_NEAR(under.Y, grabbed.Y, 1e-9);
  ExpectRect(map.Extent(), -800, 800, 1200, -200);  // dragged right and up: we look left and down
}

TEST(MapControl, LayersAreDrawnFromTheHighestIndexDownWithNotifications) {
  Map map;
  map.resize(50, 50);
  map.Layers().Add(Square("a", 10));
  map.Layers().Add(Square("b", 10));
  std::vector<std::string> events;
  QObject::connect(&map, &Map::BeforeLayerDraw, [&](int i) { events.push_back("before " + std::to_string(i)); });
  QObject::connect(&map, &Map::AfterLayerDraw, [&](int i, bool) { events.push_back("after " + std::to_string(i)); });
  // grab() paints at once. Layer 1, the first one added, is drawn first, and each draw is
  // bracketed by its own before and after notification.
  map.grab();
  EXPECT_EQ(events, (std::vector<std::string>{"before 1", "after 1", "before 0", "after 0"}));
}

TEST(MapControl, MouseNotificationsCarryTwipsButtonsAndShiftButNotWhileDragging) {
  Map map;
  map.resize(200, 100);
  map.show();
  map.Layers().Add(Square("sq", 1000));
  std::vector<std::string> events;
  auto record = [&](const char* what) {
    return [&events, what](int button, int shift, double x, double y) {
      events.push_back(std::string(what) + " " + std::to_string(button) + " " + std::to_string(shift) + " " +
                       std::to_string(static_cast<int>(x)) + " " + std::to_string(static_cast<int>(y)));
    };
  };
  QObject::connect(&map, &Map::MouseDown, record("down"));
  QObject::connect(&map, &Map::MouseMove, record("move"));
  QObject::connect(&map, &Map::MouseUp, record("up"));

  // Pixel (10,20) is twips 150,300. Shift with Control reports 3, so Shift counts 1 and Control
  // counts 2, and a move with nothing held reports button 0.
  QMouseEvent move(QEvent::MouseMove, QPointF(10, 20), QPointF(map.mapToGlobal(QPoint(10, 20))), Qt::NoButton,
                   Qt::NoButton, Qt::ShiftModifier | Qt::ControlModifier);
  QApplication::sendEvent(&map, &move);
  // The right button reports 2, and Alt alone reports 4.
  QMouseEvent press(QEvent::MouseButtonPress, QPointF(30, 40), QPointF(map.mapToGlobal(QPoint(30, 40))),
                    Qt::RightButton, Qt::RightButton, Qt::AltModifier);
  QApplication::sendEvent(&map, &press);
  // A move reports the buttons held, so it carries 2. Release reports the released button.
  SendMouse(map, QEvent::MouseMove, {31, 41}, Qt::RightButton);
  QMouseEvent release(QEvent::MouseButtonRelease, QPointF(31, 41), QPointF(map.mapToGlobal(QPoint(31, 41))),
                      Qt::RightButton, Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(&map, &release);
  EXPECT_EQ(events, (std::vector<std::string>{"move 0 3 150 300", "down 2 4 450 600", "move 2 0 465 615",
                                              "up 2 0 465 615"}));

  // While a rectangle is tracked the moves belong to the tracking, not to the form.
  events.clear();
  // This handler is added next to the recorder. The recorder still logs the press at 750,300, but
  // the tracking takes the move and the release.
  QObject::connect(&map, &Map::MouseDown, [&](int, int, double, double) { map.TrackRectangle(); });
  Drag(map, {50, 20}, {150, 70});
  EXPECT_EQ(events, (std::vector<std::string>{"down 1 0 750 300"}));
}

// The five tool pictures are distinct 16 by 16 images from the map's resource; any other key has none.
TEST(MapControl, ToolPicturesComeFromTheResource) {
  std::vector<QImage> seen;
  for (const char* key : {"Select", "ZoomIn", "ZoomOut", "Pan", "FullExt"}) {
    SCOPED_TRACE(key);
    const QIcon icon = mapctl::ToolPicture(key);
    ASSERT_FALSE(icon.isNull());
    const QImage im = icon.pixmap(16, 16).toImage().convertToFormat(QImage::Format_ARGB32);
    EXPECT_EQ(im.size(), QSize(16, 16));
    int opaque = 0;
    for (int y = 0; y < im.height(); ++y)
      for (int x = 0; x < im.width(); ++x) opaque += qAlpha(im.pixel(x, y)) == 255;
    EXPECT_GT(opaque, 0);
    for (const QImage& other : seen) EXPECT_NE(im, other);
    seen.push_back(im);
  }
  for (const char* key : {"", "select", "Zoom", "../map/images/Pan", "Pan.png"})
    EXPECT_TRUE(mapctl::ToolPicture(key).isNull()) << key;
}

TEST(MapControl, PointersBackColourAndTwipsGeometry) {
  QWidget form;
  Map map(&form);
  // Geometry is in pixels and the properties are in twips at 15 a pixel: 63*15 = 945, 345*15 =
  // 5175 and 489*15 = 7335.
  map.setGeometry(63, 345, 489, 177);
  EXPECT_DOUBLE_EQ(map.Left(), 945);
  EXPECT_DOUBLE_EQ(map.Top(), 5175);
  EXPECT_DOUBLE_EQ(map.Width(), 7335);
  struct Pointer {
    int code;
    Qt::CursorShape shape;
  };
  // The code is kept as given, is readable through the Qt property too, and selects a cursor
  // shape. The zoom pointers are drawn cursors.
  for (Pointer p : {Pointer{mapctl::kPointerHourglass, Qt::WaitCursor}, Pointer{mapctl::kPointerZoomIn, Qt::BitmapCursor},
                    Pointer{mapctl::kPointerZoomOut, Qt::BitmapCursor}, Pointer{mapctl::kPointerPan, Qt::OpenHandCursor},
                    Pointer{mapctl::kPointerDefault, Qt::ArrowCursor}}) {
    map.SetMousePointer(p.code);
    EXPECT_EQ(map.MousePointer(), p.code);
    EXPECT_EQ(map.property("MousePointer").toInt(), p.code);
    EXPECT_EQ(map.cursor().shape(), p.shape) << p.code;
  }
  // After the default pointer the widget inherits its parent's cursor rather than setting one.
  EXPECT_FALSE(map.testAttribute(Qt::WA_SetCursor));  // default: no cursor of its own
  map.SetBackColor(0xC0C0C0);
  // With no layers the whole widget shows the back colour.
  EXPECT_EQ(map.grab().toImage().pixelColor(5, 5), QColor(0xC0, 0xC0, 0xC0));
}

TEST(MapControl, LegendListsLayerAndClassesAndSwitchesVisibility) {
  fixture::WriteResultGrid("map.shp");
  Map map;
  auto layer = std::make_shared<mapctl::MapLayer>("map.shp");
  map.Layers().Add(layer);
  // Ten classes split at 0, 4, ..., 32.
  layer->SetRenderer(ResultRenderer(*layer, "PSU1", 10));
  mapctl::Legend legend;
  legend.resize(160, 300);
  legend.SetMapSource(&map);
  legend.Refresh(true);
  const auto& e = legend.Entries();
  // One header row for the layer, then one row for each of the ten classes.
  ASSERT_EQ(e.size(), 11u);
  EXPECT_TRUE(e[0].Header);
  EXPECT_EQ(e[0].Text, "map");
  EXPECT_EQ(e[1].Text, "<= 0");  // the salinity minimum 0 lies on the first break
  EXPECT_EQ(e[2].Text, "0 - 4");
  EXPECT_EQ(e[9].Text, "28 - 32");
  // Bounds that are not small whole numbers read as the window's figures do.
  mapctl::ClassBreaksRenderer r;
  r.SetBreakCount(2);
  r.SetBreak(0, 0.000359);
  r.SetBreak(1, 0.0129);
  const double lo = 1.5e-5, hi = 1234.5;
  // Class 1 runs from break 0 to break 1. The last class runs from its break up to the given
  // maximum hi. Each bound is written with two decimals and an exponent.
  EXPECT_EQ(mapctl::Legend::RangeText(r, 1, &lo, &hi), "3.59E-04 - 1.29E-02");
  EXPECT_EQ(mapctl::Legend::RangeText(r, 2, &lo, &hi), "1.29E-02 - 1.23E+03");
  EXPECT_EQ(e[10].Text, "> 32");  // the maximum 30 does not reach past the last break
  // The first and last classes take the two ends of the colour ramp.
  EXPECT_EQ(e[1].Swatch.Color, 0xFF0000u);
  EXPECT_EQ(e[10].Swatch.Color, 0xFFFF00u);

  std::vector<bool> seen;
  QObject::connect(&legend, &mapctl::Legend::LayerVisibleChanged, [&](int i, bool v) {
    EXPECT_EQ(i, 0);
    seen.push_back(v);
  });
  // The header row is the font height plus 4 high, below a 4-pixel margin, so y = 4 + row/2 hits
  // its middle. x 8 falls on the switch and x 100 on the name.
  int row = legend.fontMetrics().height() + 4;
  SendMouse(legend, QEvent::MouseButtonPress, {8, 4 + row / 2}, Qt::LeftButton);  // the switch
  EXPECT_FALSE(layer->Visible());
  // A click on the name emits nothing, so `seen` only gets the false from the switch and the true
  // from SetLayerVisible.
  SendMouse(legend, QEvent::MouseButtonPress, {100, 4 + row / 2}, Qt::LeftButton);  // the name: no switch
  legend.SetLayerVisible(0, true);
  EXPECT_TRUE(layer->Visible());
  EXPECT_EQ(seen, (std::vector<bool>{false, true}));

  // Without classes only the layer's header row is listed.
  legend.Refresh(false);
  EXPECT_EQ(legend.Entries().size(), 1u);
}

TEST(MapControl, RendersTheResultGridInItsClassColours) {
  fixture::WriteResultGrid("map.shp");
  QWidget panel;
  panel.resize(650, 177);  // the result window's map and legend, 7335 + 2415 by 2655 twips
  Map* map = new Map(&panel);
  map->setGeometry(0, 0, 489, 177);
  mapctl::Legend* legend = new mapctl::Legend(&panel);
  legend->setGeometry(489, 0, 161, 177);
  auto layer = std::make_shared<mapctl::MapLayer>("map.shp");
  ASSERT_TRUE(layer->Valid());
  // The renderer set in the loop takes precedence, so this colour would show only for a feature
  // the renderer cannot classify.
  layer->DefaultSymbol().Color = 0xFF00;
  layer->DefaultSymbol().Outline = false;
  map->Layers().Add(layer);
  map->SetBackColor(0xC0C0C0);
  legend->SetBackColor(0xC0C0C0);
  legend->SetMapSource(map);

  auto out = testsupport::WorkDir() / "test-output";
  std::filesystem::create_directories(out);
  for (std::string field : {"PSU1", "TOT1"}) {
    auto renderer = ResultRenderer(*layer, field, 10);
    layer->SetRenderer(renderer);
    // The extent is refitted for each field before the panel is grabbed.
    map->SetExtent(map->FullExtent());
    legend->Refresh(true);
    QImage image = panel.grab().toImage();
    ASSERT_TRUE(image.save(QString::fromStdString((out / ("map-" + field + ".png")).string())));
    // Cells spread over the grid, both ends included. Each cell centre must show the colour of the
    // class its own value falls in.
    for (int r : {0, 5, 249, 495, 499}) {
      double v = vb::CDbl(layer->Value(r, field));
      QColor want = mapctl::ColorFromBGR(renderer->ClassSymbol(renderer->ClassOf(v)).Color);
      EXPECT_EQ(image.pixelColor(PixelOf(*map, fixture::CellCentre(r))), want) << field << " cell " << r;
    }
    EXPECT_EQ(image.pixelColor(2, 2), QColor(0xC0, 0xC0, 0xC0));  // outside the estuary
    // Ten classes and the layer's row fit the legend as designed, the highest class included.
    EXPECT_TRUE(legend->findChild<QScrollBar*>()->isHidden()) << field;
    const QColor top = mapctl::ColorFromBGR(renderer->ClassSymbol(9).Color);
    bool highestShown = false;
    // The column 20 pixels into the legend passes through the swatches, and the highest class's
    // colour must appear somewhere in it.
    for (int y = 0; y < 177 && !highestShown; ++y) highestShown = image.pixelColor(489 + 20, y) == top;
    EXPECT_TRUE(highestShown) << field;
    if (field == "PSU1") {
      // Salinity 30 at the mouth is in class 8 (28 - 32); 0 at the river end is on break 0.
      EXPECT_EQ(layer->SymbolFor(0).Color, renderer->ClassSymbol(8).Color);
      EXPECT_EQ(layer->SymbolFor(499).Color, 0xFF0000u);
    }
  }
}
