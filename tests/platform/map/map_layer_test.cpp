// Reading layers from shapefiles and the searches the result map uses.
#include <gtest/gtest.h>
#include <shapefil.h>

#include <cmath>
#include <filesystem>

#include "platform/map/MapLayer.h"
#include "runtime/VbError.h"
#include "tests/platform/map/ShapeFixture.h"
#include "tests/support/TestDir.h"

using mapctl::MapLayer;

namespace {

// Three cells in a row, the middle one written clockwise.
void WriteThreeCells(const std::string& path) {
  // The cells run 0..10, 10..20 and 20..30, with V values 5, -2 and 0.5. The true flag writes the
  // middle ring the other way round.
  fixture::WriteLayer(path, SHPT_POLYGON,
                      {{fixture::Box(0, 0, 10, 10)}, {fixture::Box(10, 0, 20, 10, true)}, {fixture::Box(20, 0, 30, 10)}},
                      {{"V", {5, -2, 0.5}}});
}

// Walks the recordset from its first record to Eof and collects feature ids. It works on its own
// copy of the recordset.
std::vector<int> Ids(mapctl::Recordset rs) {
  std::vector<int> ids;
  for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext()) ids.push_back(rs.FeatureId());
  return ids;
}

// Returns the VbError number that f raises, or 0 when f raises nothing. Other exceptions pass
// through.
int ErrorNumber(const std::function<void()>& f) {
  try {
    f();
  } catch (const vb::VbError& e) {
    return e.number;
  }
  return 0;
}

}  // namespace

TEST(MapLayer, ReadsPolygonsLinesAndPointsWithTheirShapeTypeExtentAndValues) {
  WriteThreeCells("cells.shp");
  fixture::WriteLayer("lines.shp", SHPT_ARC, {{{{0, 0}, {10, 10}}}}, {{"V", {1}}});
  fixture::WriteLayer("points.shp", SHPT_POINT, {{{{3, 4}}}, {{{-1, 2}}}}, {{"V", {7, 8}}});

  MapLayer cells("cells.shp"), lines("lines.shp"), points("points.shp");
  ASSERT_TRUE(cells.Valid()) << cells.LastError();
  EXPECT_TRUE(cells.LastError().empty());
  EXPECT_EQ(cells.Name(), "cells");
  EXPECT_EQ(cells.ShapeType(), mapctl::kShapeTypePolygon);
  EXPECT_EQ(lines.ShapeType(), mapctl::kShapeTypeLine);
  EXPECT_EQ(points.ShapeType(), mapctl::kShapeTypePoint);
  // Feature count and extent come from the three written cells, 0..30 by 0..10.
  EXPECT_EQ(cells.FeatureCount(), 3);
  EXPECT_DOUBLE_EQ(cells.Extent().Right, 30);
  EXPECT_DOUBLE_EQ(cells.Extent().Top, 10);
  EXPECT_DOUBLE_EQ(points.Extent().Left, -1);
  EXPECT_DOUBLE_EQ(vb::CDbl(cells.Value(1, "v")), -2);  // field names without regard to case
  // A field the layer lacks reads as Null, not as an error.
  EXPECT_TRUE(cells.Value(1, "W").IsNull());
}

TEST(MapLayer, MissingOrBrokenFilesLeaveTheLayerNotValidWithAReason) {
  MapLayer missing("nowhere.shp");
  EXPECT_FALSE(missing.Valid());
  EXPECT_NE(missing.LastError().find("nowhere.shp"), std::string::npos);

  // Forty bytes of filler are no valid header, so the layer is refused.
  testsupport::WriteFile("junk.shp", std::string(40, 'x'));
  testsupport::WriteFile("junk.shx", std::string(40, 'x'));
  EXPECT_FALSE(MapLayer("junk.shp").Valid());

  // Without its attribute table the shapes still draw; the reason is kept.
  WriteThreeCells("bare.shp");
  std::filesystem::remove("bare.dbf");
  MapLayer bare("bare.shp");
  EXPECT_TRUE(bare.Valid());
  EXPECT_EQ(bare.FeatureCount(), 3);
  EXPECT_NE(bare.LastError().find("no attribute table"), std::string::npos);
  EXPECT_TRUE(bare.Value(0, "V").IsNull());

  // A shape file cut short: the records before the cut are kept, the broken one is empty.
  WriteThreeCells("cut.shp");
  // Dropping the last 20 bytes cuts into the third record only. The record count stays 3 and the
  // third shape comes back with no parts.
  std::filesystem::resize_file("cut.shp", std::filesystem::file_size("cut.shp") - 20);
  MapLayer cut("cut.shp");
  ASSERT_TRUE(cut.Valid()) << cut.LastError();
  EXPECT_EQ(cut.FeatureCount(), 3);
  EXPECT_FALSE(cut.FeatureAt(1).Parts.empty());
  EXPECT_TRUE(cut.FeatureAt(2).Parts.empty());
  EXPECT_NE(cut.LastError().find("could not be read"), std::string::npos);
  // The extent covers only the shapes read, so it ends at 20 and not 30. A point in the lost third
  // cell finds nothing.
  EXPECT_DOUBLE_EQ(cut.Extent().Right, 20);
  EXPECT_TRUE(cut.SearchShape({25, 5}, mapctl::kSearchPointInPolygon).Eof());
}

TEST(MapLayer, FieldRangeIsTheLeastAndGreatestNumberOfAField) {
  WriteThreeCells("cells.shp");
  MapLayer layer("cells.shp");
  const auto range = layer.FieldRange("v");  // field names without regard to case
  ASSERT_TRUE(range.has_value());
  EXPECT_DOUBLE_EQ(range->Minimum, -2);
  EXPECT_DOUBLE_EQ(range->Maximum, 5);
  // The values are -2, 5 and 0.5, so the range is -2..5. An unknown field raises 5 here, unlike
  // Value, which gives Null.
  EXPECT_EQ(ErrorNumber([&] { layer.FieldRange("W"); }), 5);

  // A layer with no features is still valid, but it has no range.
  fixture::WriteLayer("empty.shp", SHPT_POLYGON, {}, {{"V", {}}});
  MapLayer empty("empty.shp");
  ASSERT_TRUE(empty.Valid()) << empty.LastError();
  EXPECT_FALSE(empty.FieldRange("V").has_value());

  // Point (5,5) lies only in the first cell.
  mapctl::Recordset rs = layer.SearchShape({5, 5}, mapctl::kSearchPointInPolygon);
  EXPECT_EQ(rs.RecordCount(), 1);
  EXPECT_DOUBLE_EQ(vb::CDbl(rs.Fields("V")), 5);
  // The recordset raises 3265 for an unknown field. Once MoveNext passes the only record, any
  // field read raises 3021.
  EXPECT_EQ(ErrorNumber([&] { rs.Fields("W"); }), 3265);
  rs.MoveNext();
  EXPECT_EQ(ErrorNumber([&] { rs.Fields("V"); }), 3021);
}

TEST(MapLayer, PointSearchFindsTheCellWhateverItsRingDirection) {
  WriteThreeCells("cells.shp");
  MapLayer layer("cells.shp");
  EXPECT_EQ(Ids(layer.SearchShape({5, 5}, mapctl::kSearchPointInPolygon)), std::vector<int>{0});
  // The clockwise middle cell is still found by a point inside it. A point at y 11 lies above
  // every cell.
  EXPECT_EQ(Ids(layer.SearchShape({15, 5}, mapctl::kSearchPointInPolygon)), std::vector<int>{1});
  EXPECT_TRUE(layer.SearchShape({15, 11}, mapctl::kSearchPointInPolygon).Eof());
  EXPECT_TRUE(layer.SearchShape({15, 5}, 1).Eof());  // only method 12 is known
}

TEST(MapLayer, DistanceSearchOnPointsLinesAndPolygons) {
  fixture::WriteLayer("points.shp", SHPT_POINT, {{{{0, 0}}}, {{{10, 0}}}, {{{3, 4}}}}, {{"V", {1, 2, 3}}});
  fixture::WriteLayer("lines.shp", SHPT_ARC, {{{{0, 0}, {10, 0}}}, {{{0, 5}, {10, 5}}}}, {{"V", {1, 2}}});
  WriteThreeCells("cells.shp");
  // The bound is inclusive: (3,4) lies exactly 5 from the origin and is kept at 5 but dropped at
  // 4.99. (10,0) at 10 is always out.
  EXPECT_EQ(Ids(MapLayer("points.shp").SearchByDistance({0, 0}, 5)), (std::vector<int>{0, 2}));
  EXPECT_EQ(Ids(MapLayer("points.shp").SearchByDistance({0, 0}, 4.99)), (std::vector<int>{0}));
  // (5,1) is 1 from the line at y 0 and 4 from the one at y 5. (5,2.5) is 2.5 from both, so both
  // lie within 3.
  EXPECT_EQ(Ids(MapLayer("lines.shp").SearchByDistance({5, 1}, 1)), (std::vector<int>{0}));
  EXPECT_EQ(Ids(MapLayer("lines.shp").SearchByDistance({5, 2.5}, 3)), (std::vector<int>{0, 1}));
  // A point inside a polygon is at distance 0. The neighbours' nearest edges, at x 10 and 20, are
  // 5 away, and (31,5) is 1 from the last cell's right edge.
  EXPECT_EQ(Ids(MapLayer("cells.shp").SearchByDistance({15, 5}, 1)), (std::vector<int>{1}));
  EXPECT_EQ(Ids(MapLayer("cells.shp").SearchByDistance({31, 5}, 1.5)), (std::vector<int>{2}));
}

TEST(MapLayer, SymbolForFollowsTheRendererAndFallsBackToTheDefault) {
  WriteThreeCells("cells.shp");
  MapLayer layer("cells.shp");
  layer.DefaultSymbol().Color = 0x00FF00;
  // Without a renderer every feature takes the default symbol.
  EXPECT_EQ(layer.SymbolFor(0).Color, 0x00FF00u);
  auto r = std::make_shared<mapctl::ClassBreaksRenderer>();
  r->SetField("V");
  // One break makes two classes, coloured with the two ends of the ramp.
  r->SetBreakCount(1);
  r->SetBreak(0, 0.5);
  r->RampColors(0xFF0000, 0x0000FF);
  layer.SetRenderer(r);
  EXPECT_EQ(layer.SymbolFor(0).Color, 0x0000FFu);  // 5 > 0.5
  EXPECT_EQ(layer.SymbolFor(2).Color, 0xFF0000u);  // 0.5 on the break: lower class
  r->SetField("W");                                // a field the layer lacks
  // When the renderer's field is missing from the layer, the default symbol is used again.
  EXPECT_EQ(layer.SymbolFor(0).Color, 0x00FF00u);
}

// Numbers are read from the attribute record itself where they are plain; whatever the field
// holds, the layer gives what the library's own reading gives.
TEST(MapLayer, NumberFieldsReadAsTheLibraryReadsThem) {
  // The texts cover padding, signs, exponents, overflow, hexadecimal, trailing junk, a blank field
  // and a field of asterisks.
  const std::vector<std::string> raw = {"1.5000000000", "  -0.0000000001", "0.30000000000000004", "1e-5",
                                        "+2.5",         "****************", "",                    "3.5abc",
                                        "0x10",         "1e400",            "  nan",               "-0"};
  std::vector<std::vector<mapctl::Ring>> shapes;
  for (size_t i = 0; i < raw.size(); ++i) shapes.push_back({fixture::Box(i, 0, i + 1.0, 1)});
  // The field is written as numbers first, and each record is then overwritten byte for byte with
  // the raw text.
  fixture::WriteLayer("raw.shp", SHPT_POLYGON, shapes, {{"V", std::vector<double>(raw.size(), 0.0)}});
  DBFHandle dbf = DBFOpen("raw.dbf", "rb+");
  ASSERT_NE(dbf, nullptr);
  for (size_t i = 0; i < raw.size(); ++i) {
    std::string text = raw[i];  // the library takes a writable buffer
    // The text is stored as given, with no number formatting applied.
    ASSERT_TRUE(DBFWriteAttributeDirectly(dbf, static_cast<int>(i), 0, text.data())) << raw[i];
  }
  DBFClose(dbf);

  const MapLayer layer("raw.shp");
  ASSERT_TRUE(layer.Valid()) << layer.LastError();
  dbf = DBFOpen("raw.dbf", "rb");
  ASSERT_NE(dbf, nullptr);
  for (size_t i = 0; i < raw.size(); ++i) {
    const int r = static_cast<int>(i);
    const vb::Variant v = layer.Value(r, "V");
    const double library = DBFReadDoubleAttribute(dbf, r, 0);
    // Whenever the library reports a null or a non-finite number, the layer must give Null.
    // Otherwise it must give exactly the library's double, compared with no tolerance.
    if (DBFIsAttributeNULL(dbf, r, 0) || !std::isfinite(library)) {
      EXPECT_TRUE(v.IsNull()) << raw[i];
    } else {
      ASSERT_FALSE(v.IsNull()) << raw[i];
      EXPECT_EQ(vb::CDbl(v), library) << raw[i];
    }
  }
  DBFClose(dbf);
}
