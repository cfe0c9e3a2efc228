// Reading a shapefile's shapes and attributes into memory through shapelib, and the layer's
// symbols and searches over them.
#include "platform/map/MapLayer.h"

#include <shapefil.h>

#include <QString>

#include <algorithm>
#include <charconv>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <optional>

#include "runtime/VbError.h"

namespace mapctl {

namespace {

// shapelib reports through a hook without user data; the UI thread is the only reader.
std::string gShapelibMessage;
// Keeps only the first message since the last clear, so SetFile, which clears it before opening,
// quotes the first complaint of this load rather than a later one.
void CatchShapelibMessage(const char* message) {
  if (gShapelibMessage.empty() && message) gShapelibMessage = message;
}

// Default shapelib hooks with only the error handler replaced, so the library's messages land in
// gShapelibMessage for SetFile to quote.
SAHooks QuietHooks() {
  SAHooks hooks;
  SASetupDefaultHooks(&hooks);
  hooks.Error = CatchShapelibMessage;
  return hooks;
}

// Folds shapelib's plain, Z and M variants into the three layer codes and counts multipoints as
// points. Any other type, such as a null or multipatch file, gives 0, which SetFile refuses.
int ShapeTypeCode(int shpType) {
  switch (shpType) {
    case SHPT_POINT: case SHPT_POINTZ: case SHPT_POINTM:
    case SHPT_MULTIPOINT: case SHPT_MULTIPOINTZ: case SHPT_MULTIPOINTM:
      return kShapeTypePoint;
    case SHPT_ARC: case SHPT_ARCZ: case SHPT_ARCM:
      return kShapeTypeLine;
    case SHPT_POLYGON: case SHPT_POLYGONZ: case SHPT_POLYGONM:
      return kShapeTypePolygon;
    default:
      return 0;
  }
}

// For points, each finite vertex becomes a part of its own, so a multipoint of three vertices
// gives three one-point parts. For lines and polygons, part p runs from panPartStart[p] up to the
// next part's start, or up to nVertices for the last part; with nParts 0, all vertices form one
// part. Non-finite vertices and parts left empty are dropped, and Bounds covers only what was
// kept.
Feature ReadFeature(const SHPObject& obj, int typeCode) {
  Feature f;
  auto vertex = [&](int k) { return Point{obj.padfX[k], obj.padfY[k]}; };
  auto finite = [&](int k) { return std::isfinite(obj.padfX[k]) && std::isfinite(obj.padfY[k]); };
  if (typeCode == kShapeTypePoint) {
    for (int k = 0; k < obj.nVertices; ++k)
      if (finite(k)) f.Parts.push_back(Ring{vertex(k)});
  } else {
    int parts = std::max(obj.nParts, 1);
    for (int p = 0; p < parts; ++p) {
      int from = obj.nParts > 0 ? obj.panPartStart[p] : 0;
      int to = (p + 1 < obj.nParts) ? obj.panPartStart[p + 1] : obj.nVertices;
      Ring ring;
      // Clamping keeps a start below 0 or an end past nVertices from reading outside the vertex
      // arrays; a part whose start lies past its end yields nothing.
      for (int k = std::max(from, 0); k < std::min(to, obj.nVertices); ++k)
        if (finite(k)) ring.push_back(vertex(k));
      if (!ring.empty()) f.Parts.push_back(std::move(ring));
    }
  }
  f.Bounds = BoundsOf(f.Parts);
  return f;
}

// Null is tested first, so a blank field never reads as 0 or false. Integers and doubles come back
// as a double, and a non-finite one as Null. A logical is true only for T, t, Y or y. Any other
// type is read as trimmed text.
vb::Variant ReadAttribute(DBFHandle dbf, int record, int field, DBFFieldType type) {
  if (DBFIsAttributeNULL(dbf, record, field)) return vb::Variant::Null();
  switch (type) {
    case FTInteger:
    case FTDouble: {
      double v = DBFReadDoubleAttribute(dbf, record, field);
      return std::isfinite(v) ? vb::Variant(v) : vb::Variant::Null();
    }
    case FTLogical: {
      const char* s = DBFReadLogicalAttribute(dbf, record, field);
      return vb::Variant(s && (*s == 'T' || *s == 't' || *s == 'Y' || *s == 'y'));
    }
    default: {
      const char* s = DBFReadStringAttribute(dbf, record, field);
      // Attribute tables are single-byte text; kept as UTF-8 like every other string.
      return vb::Variant(QString::fromLatin1(s ? s : "").trimmed().toStdString());
    }
  }
}

// A number field's text as the library reads it, straight from the record: blanks around it, no
// other character. Anything else (a null, a sign "+", text after the number) is left to the
// library. from_chars rounds as strtod does, but reads "." as the point whatever the locale.
std::optional<double> PlainNumber(const char* field, int width) {
  const char* p = field;
  const char* end = field + width;
  while (p < end && *p == ' ') ++p;
  while (end > p && end[-1] == ' ') --end;
  // A field that is all blanks, or that starts with '*' or '+', goes to ReadAttribute instead; "
  // 12.5 " gives 12.5 here.
  if (p == end || *p == '*' || *p == '+') return std::nullopt;
  double v = 0;
  const auto [stop, ec] = std::from_chars(p, end, v);
  // Text after the number, as in "12.5x", stops from_chars before end, so the field is left to the
  // library.
  if (ec != std::errc() || stop != end) return std::nullopt;
  return v;
}

bool SameName(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

}  // namespace

// When two names differ only in case, the first one wins.
int LayerData::FieldIndex(std::string_view name) const {
  for (size_t i = 0; i < FieldNames.size(); ++i)
    if (SameName(FieldNames[i], name)) return static_cast<int>(i);
  return -1;
}

// The recordset shares the layer's data, so it keeps reading the features it was made from even
// after SetFile swaps in new data. rows holds feature indices.
Recordset::Recordset(std::shared_ptr<const LayerData> data, std::vector<int> rows)
    : data_(std::move(data)), rows_(std::move(rows)) {}

vb::Variant Recordset::Fields(std::string_view name) const {
  if (Eof()) vb::Raise(3021, "Recordset", "No current record.");
  int field = data_->FieldIndex(name);
  if (field < 0) vb::Raise(3265, "Recordset", "Item not found in this collection.");
  const auto& row = data_->Values[static_cast<size_t>(rows_[pos_])];
  return static_cast<size_t>(field) < row.size() ? row[static_cast<size_t>(field)] : vb::Variant::Null();
}

int Recordset::FeatureId() const {
  if (Eof()) vb::Raise(3021, "Recordset", "No current record.");
  return rows_[pos_];
}

// Resets all state first, so a failed load leaves a layer that is not valid and has empty data,
// not the previous file's. Shapes are read first, then attributes. valid_ is set only at the end.
// Notes about a missing or short table or broken records are appended to LastError even when the
// load succeeds.
void MapLayer::SetFile(const std::string& path) {
  file_ = path;
  name_ = std::filesystem::path(path).stem().string();
  valid_ = false;
  error_.clear();
  data_ = std::make_shared<LayerData>();
  gShapelibMessage.clear();

  SAHooks hooks = QuietHooks();
  SHPHandle shp = SHPOpenLL(path.c_str(), "rb", &hooks);
  if (!shp) {
    error_ = "Cannot open the layer '" + path + "'" + (gShapelibMessage.empty() ? "." : ": " + gShapelibMessage);
    return;
  }
  int count = 0, type = 0;
  double lo[4], hi[4];
  SHPGetInfo(shp, &count, &type, lo, hi);
  // Built apart and moved into data_ only at the end, so each early return leaves data_ as the
  // empty LayerData set above.
  auto data = std::make_shared<LayerData>();
  data->ShapeType = ShapeTypeCode(type);
  if (data->ShapeType == 0) {
    SHPClose(shp);
    error_ = "The layer '" + path + "' holds shapes of type " + std::to_string(type) + ", which the map cannot draw.";
    return;
  }
  int broken = 0;
  for (int i = 0; i < count; ++i) {
    SHPObject* obj = SHPReadObject(shp, i);
    // An unreadable record still gets a slot, which keeps feature index equal to record number. It
    // has no parts, gets the rectangle Extent starts from, and stays out of the extent.
    if (!obj) {
      ++broken;
      data->Features.emplace_back();
      data->Features.back().Bounds = Rectangle{0, -1, -1, 0};
      continue;
    }
    data->Features.push_back(ReadFeature(*obj, data->ShapeType));
    SHPDestroyObject(obj);
    data->Extent = data->Extent.United(data->Features.back().Bounds);
  }
  SHPClose(shp);

  DBFHandle dbf = DBFOpenLL(path.c_str(), "rb", &hooks);
  // A row exists for every feature whether or not a table is found, so feature indices line up
  // with Values.
  data->Values.assign(data->Features.size(), {});
  if (dbf) {
    int fields = DBFGetFieldCount(dbf);
    std::vector<DBFFieldType> types;
    for (int f = 0; f < fields; ++f) {
      char name[XBASE_FLDNAME_LEN_READ + 1] = {};
      int width = 0, decimals = 0;
      types.push_back(DBFGetFieldInfo(dbf, f, name, &width, &decimals));
      data->FieldNames.emplace_back(name);
    }
    // Only records that have a shape are read. With 500 shapes and 480 records, rows 480 to 499
    // stay all Null; records past the last shape are ignored.
    int records = std::min(DBFGetRecordCount(dbf), count);
    for (int r = 0; r < count; ++r) {
      auto& row = data->Values[static_cast<size_t>(r)];
      row.assign(static_cast<size_t>(fields), vb::Variant::Null());
      if (r >= records) continue;
      // The library reads each attribute twice (once to test for null) through strtod; the
      // layer's 500 records times ten numbers are read from the record itself where they are
      // plain numbers.
      const char* record = DBFReadTuple(dbf, r);
      for (int f = 0; f < fields; ++f) {
        const DBFFieldType type = types[static_cast<size_t>(f)];
        // The library's own offsets, where they lie inside its record.
        const int at = dbf->panFieldOffset[f], width = dbf->panFieldSize[f];
        // The direct read is taken only for number fields whose library offsets fit inside the
        // record; every other field goes through ReadAttribute.
        if (record && (type == FTDouble || type == FTInteger) && at >= 0 && width > 0 &&
            at + width <= dbf->nRecordLength) {
          if (const std::optional<double> v = PlainNumber(record + at, width)) {
            // Text such as "inf" parses to an infinite value and is stored as Null, matching
            // ReadAttribute's handling of non-finite numbers.
            row[static_cast<size_t>(f)] = std::isfinite(*v) ? vb::Variant(*v) : vb::Variant::Null();
            continue;
          }
        }
        row[static_cast<size_t>(f)] = ReadAttribute(dbf, r, f, type);
        // The library's own reads move its record buffer.
        if (record) record = DBFReadTuple(dbf, r);
      }
    }
    // A count mismatch is only noted; the layer is still valid.
    if (DBFGetRecordCount(dbf) != count)
      Note("The attribute table of '" + path + "' holds " + std::to_string(DBFGetRecordCount(dbf)) +
               " records for " + std::to_string(count) + " shapes.");
    DBFClose(dbf);
  } else {
    Note("The layer '" + path + "' has no attribute table.");
  }
  if (broken > 0)
    Note(std::to_string(broken) + " shape record(s) of '" + path + "' could not be read and are left empty.");
  data_ = std::move(data);
  valid_ = true;
}

void MapLayer::Note(const std::string& text) { error_ += (error_.empty() ? "" : " ") + text; }

// An unknown field or an out-of-range feature gives Null. Each row was sized to the field count at
// load, so f is within it.
vb::Variant MapLayer::Value(int feature, std::string_view field) const {
  int f = data_->FieldIndex(field);
  if (f < 0 || feature < 0 || feature >= FeatureCount()) return vb::Variant::Null();
  return data_->Values[static_cast<size_t>(feature)][static_cast<size_t>(f)];
}

// Null and text fall back to the default symbol. Any other value goes through CDbl to the
// renderer's class; under breaks 10 and 20, a value of 15 picks class 1.
const Symbol& MapLayer::SymbolFor(int feature) const {
  if (!renderer_) return symbol_;
  vb::Variant v = Value(feature, renderer_->Field());
  if (v.IsNull() || v.IsString()) return symbol_;
  return renderer_->ClassSymbol(renderer_->ClassOf(vb::CDbl(v)));
}

// Null, Empty and text are skipped, so values 3, Null, 7 and -2 give the range -2 to 7. The field
// is checked before the loop, so an unknown field raises even on a layer with no features.
std::optional<MapLayer::Range> MapLayer::FieldRange(std::string_view field) const {
  const int f = data_->FieldIndex(field);
  if (f < 0) vb::Raise(5, "MapLayer", "The layer has no field '" + std::string(field) + "'.");
  std::optional<Range> range;
  for (const auto& row : data_->Values) {
    const vb::Variant& v = row[static_cast<size_t>(f)];
    if (v.IsNull() || v.IsEmpty() || v.IsString()) continue;
    const double x = vb::CDbl(v);
    if (!range) range = Range{x, x};
    range->Minimum = std::min(range->Minimum, x);
    range->Maximum = std::max(range->Maximum, x);
  }
  return range;
}

// keep needs one entry per feature. Rows are gathered in ascending order, which is the recordset's
// record order.
Recordset MapLayer::Select(const std::vector<bool>& keep) const {
  std::vector<int> rows;
  for (int r = 0; r < FeatureCount(); ++r)
    if (keep[static_cast<size_t>(r)]) rows.push_back(r);
  return Recordset(data_, std::move(rows));
}

Recordset MapLayer::SearchShape(const Point& point, int method) const {
  std::vector<bool> keep(static_cast<size_t>(FeatureCount()), false);
  if (method == kSearchPointInPolygon && ShapeType() == kShapeTypePolygon)
    for (int r = 0; r < FeatureCount(); ++r) {
      const Feature& f = FeatureAt(r);
      keep[static_cast<size_t>(r)] = f.Bounds.Contains(point) && RingsContain(f.Parts, point);
    }
  return Select(keep);
}

Recordset MapLayer::SearchByDistance(const Point& point, double distance) const {
  std::vector<bool> keep(static_cast<size_t>(FeatureCount()), false);
  for (int r = 0; r < FeatureCount(); ++r) {
    const Feature& f = FeatureAt(r);
    if (f.Parts.empty()) continue;
    // A polygon that contains the point is kept whatever the distance. Otherwise the distance to
    // the feature's parts must not exceed distance.
    bool polygon = ShapeType() == kShapeTypePolygon;
    keep[static_cast<size_t>(r)] = (polygon && RingsContain(f.Parts, point)) ||
                                   DistanceToRings(f.Parts, point, polygon) <= distance;
  }
  return Select(keep);
}

}  // namespace mapctl
