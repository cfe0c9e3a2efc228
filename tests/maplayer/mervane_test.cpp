// The map-layer library called directly through its C entry points.
#include "maplayer/Mervane.h"
#include "services/DIOUtils.h"
#include "tests/maplayer/LayerReader.h"
#include "tests/support/TestDir.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <limits>
#include <set>

using namespace mervane_codes;
using layertest::ReadLayer;
namespace fs = std::filesystem;

namespace {

// One field of a create call: its name, its type word, and the width and decimals passed beside
// it. Tests that give only a name and a type get width 10 and no decimals.
struct FieldSpec {
  std::string name, type;
  int32_t width = 10, decimals = 0;
};

// One create call; the buffers are built the way the application builds them.
struct Create {
  std::string layer = "layer";
  std::string shape = "POINT";
  std::vector<FieldSpec> fields;
  // The element width of the joined name buffer. Tests set it to 11 to reach kFieldNameTooWide.
  int32_t nameWidth = 10;
  // Seven characters hold "INTEGER", the longest type word the tests use; shorter words are padded
  // with blanks, as "REAL   " in CallsOutOfOrder shows.
  int32_t typeWidth = 7;
  std::optional<int32_t> count;  // the field count, when not the number of fields
  std::string types;             // the type buffer after the call
  std::vector<int32_t> numbers;  // field numbers after the call; 77 where untouched

  // Builds the per-field arrays from `fields` and joins names and type words into fixed-width
  // buffers. It passes the count by address, so tests can also override it, and returns the code
  // the call left. `types` and `numbers` stay members so a test can look at what the library wrote
  // back.
  int32_t Run() {
    std::vector<std::string> names, words;
    std::vector<int32_t> widths, decimals;
    for (const FieldSpec& f : fields) {
      names.push_back(f.name);
      words.push_back(f.type);
      widths.push_back(f.width);
      decimals.push_back(f.decimals);
    }
    const std::string nameBuffer = DIOUtils::JoinFixedWidth(names, nameWidth);
    types = DIOUtils::JoinFixedWidth(words, typeWidth);
    // One slot more than there are fields. With two fields, {77, 77, 77} after a refusal shows
    // that nothing was written, and the last 77 shows the call never wrote past its count.
    numbers.assign(fields.size() + 1, 77);
    // An override lets a test pass -1 or 2047 while the arrays still hold only the listed fields.
    const int32_t n = count.value_or(static_cast<int32_t>(fields.size()));
    // The -1 remains only if the call never writes its code.
    int32_t error = -1;
    // Every text is passed with its length, so none needs a terminator. The type buffer goes in
    // writable, because the library may rewrite "REAL" as "DOUBLE" in it.
    SHAPEFILECREATE(&error, layer.data(), static_cast<int32_t>(layer.size()), shape.data(),
                    static_cast<int32_t>(shape.size()), nameBuffer.data(), nameWidth, types.data(), typeWidth,
                    widths.data(), decimals.data(), &n, numbers.data());
    return error;
  }
};

// The arrays of one write call. By default there is a single point (1, 2) and no values. Each
// optional count, when set, replaces the size of its array, so a test can pass a negative or wrong
// count.
struct Values {
  std::vector<float> x{1.0f}, y{2.0f};
  std::optional<int32_t> np;
  std::vector<std::string> strings;
  std::vector<int32_t> stringFields;
  // The element width of the joined string buffer, passed as its own argument.
  int32_t stringWidth = 8;
  std::vector<int32_t> integers, integerFields;
  std::vector<float> reals;
  std::vector<int32_t> realFields;
  std::vector<double> doubles;
  std::vector<int32_t> doubleFields;
  std::optional<int32_t> ns, ni, nr, nd;
};

// Joins the strings to `stringWidth`, takes every count from its vector unless overridden, and
// makes one write call. The code starts at -1, so an untouched code shows.
int32_t Write(const Values& v) {
  const std::string buffer = DIOUtils::JoinFixedWidth(v.strings, v.stringWidth);
  const int32_t np = v.np.value_or(static_cast<int32_t>(v.x.size()));
  const int32_t ns = v.ns.value_or(static_cast<int32_t>(v.strings.size()));
  const int32_t ni = v.ni.value_or(static_cast<int32_t>(v.integers.size()));
  const int32_t nr = v.nr.value_or(static_cast<int32_t>(v.reals.size()));
  const int32_t nd = v.nd.value_or(static_cast<int32_t>(v.doubles.size()));
  int32_t error = -1;
  SHAPEFILEWRITE(&error, v.x.data(), v.y.data(), &np, buffer.data(), v.stringWidth, v.stringFields.data(), &ns,
                 v.integers.data(), v.integerFields.data(), &ni, v.reals.data(), v.realFields.data(), &nr,
                 v.doubles.data(), v.doubleFields.data(), &nd);
  return error;
}

// Starts the code at 55, so a returned kOk shows the close wrote it.
int32_t Close() {
  int32_t error = 55;
  SHAPEFILECLOSE(&error);
  return error;
}

// True when any of the three files named after `base` exists. Tests use it to show that a refused
// create made nothing.
bool AnyLayerFile(const std::string& base) {
  for (const char* ext : {".shp", ".shx", ".dbf"})
    if (fs::exists(base + ext)) return true;
  return false;
}

// What `body` writes to standard error.
std::string StandardError(const std::function<void()>& body) {
  // Pending output is flushed first, so text printed before `body` does not land in the capture.
  std::fflush(stderr);
  FILE* capture = std::tmpfile();
  // Descriptor 2 is saved, then pointed at the temporary file. The C++ streams and stdio both
  // write through descriptor 2, so both are caught.
  const int saved = dup(2);
  dup2(fileno(capture), 2);
  body();
  // A second flush moves text still held in stdio's buffer into the capture before descriptor 2 is
  // restored.
  std::fflush(stderr);
  dup2(saved, 2);
  close(saved);
  std::string text;
  // Reads the capture from its start. Closing a tmpfile also removes it.
  std::rewind(capture);
  for (int c; (c = std::fgetc(capture)) != EOF;) text += static_cast<char>(c);
  std::fclose(capture);
  return text;
}

// Every test leaves the library with no open layer.
class MervaneTest : public testing::Test {
 protected:
  // A test that stops at a failed assertion would otherwise leave its layer open for the next
  // test. A close with no open layer still gives kOk (see CallsOutOfOrder).
  void TearDown() override { Close(); }
};

// Shape words must match exactly in capitals. Trailing blanks are allowed, as in "POINT   ", but a
// leading blank or lower case is not. Type words follow the same rule, an empty type word is
// refused, and a call wrong in both gets the joint code.
TEST_F(MervaneTest, WordChecksGiveTheirCodesAndTouchNoFile) {
  struct Case {
    const char* shape;
    std::vector<std::string> types;
    int32_t expected;
  } cases[] = {
      {"POINT", {"DOUBLE ", "STRING", "INTEGER"}, kOk},
      {"POINT   ", {"DOUBLE"}, kOk},
      {"POLYLINE", {"STRING"}, kOk},
      {"POLYGON", {"INTEGER"}, kOk},
      {"POINTS", {"DOUBLE"}, kUnknownShapeType},
      {"Polygon", {"DOUBLE"}, kUnknownShapeType},
      {" POINT", {"DOUBLE"}, kUnknownShapeType},
      {"POINT", {"STRING", "double"}, kUnknownFieldType},
      {"POINT", {" DOUBLE", "STRING"}, kUnknownFieldType},
      {"POINT", {""}, kUnknownFieldType},
      {"CIRCLE", {"BOOLEAN"}, kUnknownShapeAndFieldType},
  };
  for (const Case& c : cases) {
    // The trace names the shape and the last type word, the one a case varies.
    SCOPED_TRACE(std::string(c.shape) + " / " + c.types.back());
    Create create;
    create.shape = c.shape;
    // Fields are named F0, F1, … in the order of their type words.
    for (size_t i = 0; i < c.types.size(); ++i) create.fields.push_back({"F" + std::to_string(i), c.types[i]});
    EXPECT_EQ(create.Run(), c.expected);
    // The three files exist exactly when the create succeeded.
    EXPECT_EQ(AnyLayerFile("layer"), c.expected == kOk);
    // Closing and removing the files lets each case start with no open layer and an empty folder.
    Close();
    fs::remove("layer.shp"), fs::remove("layer.shx"), fs::remove("layer.dbf");
  }
}

// Both ways of giving no usable count, -1 and a null pointer, are refused before any file is made
// or any field number is written.
TEST_F(MervaneTest, AFieldCountNegativeOrNotGivenGives104AndTouchesNoFile) {
  Create create;
  create.fields = {{"A", "DOUBLE"}};
  create.count = -1;
  EXPECT_EQ(create.Run(), kBadFieldCount);
  // Both slots are still 77: the field number and the extra one.
  EXPECT_EQ(create.numbers, (std::vector<int32_t>{77, 77}));
  EXPECT_FALSE(AnyLayerFile("layer"));

  const std::string names = "A         ";
  std::string types = "DOUBLE";
  const int32_t widths[] = {10}, decimals[] = {2};
  int32_t numbers[] = {77};
  int32_t error = -1;
  // The count argument is null here; the arrays themselves are valid.
  SHAPEFILECREATE(&error, "layer", 5, "POINT", 5, names.data(), 10, types.data(), 6, widths, decimals, nullptr,
                  numbers);
  EXPECT_EQ(error, kBadFieldCount);
  EXPECT_EQ(numbers[0], 77);
  EXPECT_FALSE(AnyLayerFile("layer"));
  // Neither refusal leaves a layer open.
  EXPECT_EQ(Write({}), kNoOpenLayer);
}

// Each "REAL" element in the caller's type buffer becomes "DOUBLE", padded or cut to the element
// width. The table shows this happens even when the call is refused for another word or for the
// shape. A width of 4 cuts "DOUBLE" to "DOUB" and gives kFieldTypeCut.
TEST_F(MervaneTest, RealIsRewrittenAsDoubleInTheCallersBuffer) {
  struct Case {
    std::string shape;
    std::vector<std::string> types;
    int32_t typeWidth;
    int32_t expected;
    std::string typesAfter;
  } cases[] = {
      {"POINT", {"REAL", "STRING"}, 6, kOk, "DOUBLESTRING"},
      {"POINT", {"REAL", "real"}, 6, kUnknownFieldType, "DOUBLEreal  "},
      {"LINE", {"REAL"}, 6, kUnknownShapeType, "DOUBLE"},
      {"POINT", {"REAL"}, 8, kOk, "DOUBLE  "},
      {"POINT", {"REAL", "REAL"}, 4, kFieldTypeCut, "DOUBDOUB"},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.typesAfter);
    Create create;
    create.shape = c.shape;
    create.typeWidth = c.typeWidth;
    // REAL fields get two decimals and other fields none. Every field is named "F", since names do
    // not matter here.
    for (const std::string& t : c.types) create.fields.push_back({"F", t, 12, t == "REAL" ? 2 : 0});
    EXPECT_EQ(create.Run(), c.expected);
    // The Create object keeps the buffer the library wrote into, so its contents can be compared
    // after the call.
    EXPECT_EQ(create.types, c.typesAfter);
    EXPECT_EQ(AnyLayerFile("layer"), c.expected == kOk);
    Close();
    fs::remove("layer.shp"), fs::remove("layer.shx"), fs::remove("layer.dbf");
  }
}

TEST_F(MervaneTest, FieldNameElementsWiderThanTenGive203WithoutFiles) {
  Create create;
  create.fields = {{"A", "DOUBLE"}, {"B", "STRING"}};
  // Every element is one character longer than the ten a field name may have.
  create.nameWidth = 11;
  EXPECT_EQ(create.Run(), kFieldNameTooWide);
  EXPECT_FALSE(AnyLayerFile("layer"));
  EXPECT_EQ(create.numbers, (std::vector<int32_t>{77, 77, 77}));
  EXPECT_EQ(Write({}), kNoOpenLayer);
}

// The third field is refused: 203 + 3, the first two are defined, the layer is open.
TEST_F(MervaneTest, RefusedFieldGives203PlusItsNumberAndStopsTheFields) {
  // The refused third field comes in three forms: an INTEGER with decimals, a STRING with
  // decimals, and a DOUBLE of width 0.
  const FieldSpec refused[] = {{"C", "INTEGER", 8, 2}, {"C", "STRING", 8, 2}, {"C", "DOUBLE", 0, 0}};
  for (const FieldSpec& third : refused) {
    SCOPED_TRACE(third.type);
    Create create;
    create.fields = {{"A", "DOUBLE", 12, 3}, {"B", "STRING", 6, 0}, third, {"D", "INTEGER", 5, 0}};
    // The result is 203 + 3 for the third field.
    EXPECT_EQ(create.Run(), 206);
    // Fields 0 and 1 get their numbers and the refused field gets -1. The fourth field and the
    // extra slot keep 77, because defining stops at the refusal.
    EXPECT_EQ(create.numbers, (std::vector<int32_t>{0, 1, -1, 77, 77}));
    Values v;
    v.doubles = {1.5};
    v.doubleFields = {0};
    // The layer is open with the two defined fields, so a double written to field 0 is taken.
    EXPECT_EQ(Write(v), kOk);
    EXPECT_EQ(Close(), kOk);
    const auto layer = ReadLayer("layer");
    ASSERT_EQ(layer.fields.size(), 2u);
    // The name is stored with its full ten-character element, trailing blanks included.
    EXPECT_EQ(layer.fields[1].name, "B         ");
    EXPECT_EQ(layer.shapes.size(), 1u);
  }
}

// Texts are read by their length words only: what follows them in the caller's buffer is not
// part of the text, and no terminator is needed.
TEST_F(MervaneTest, TextsEndAtTheirLengthWords) {
  // No array ends in a terminator. With length 5 the call reads "layer" and "POINT", never the
  // ".x" or "S" that follows.
  const char layer[] = {'l', 'a', 'y', 'e', 'r', '.', 'x'};
  const char shape[] = {'P', 'O', 'I', 'N', 'T', 'S'};
  const char names[] = {'A', 'B', 'C', 'D'};
  char types[] = {'S', 'T', 'R', 'I', 'N', 'G', 'S', 'T', 'R', 'I', 'N', 'G'};
  const int32_t widths[2] = {10, 10}, decimals[2] = {0, 0}, n = 2;
  int32_t numbers[2] = {-5, -5};
  int32_t error = -1;
  // A name width of 2 splits "ABCD" into "AB" and "CD". A type width of 6 splits the buffer into
  // two "STRING" elements.
  SHAPEFILECREATE(&error, layer, 5, shape, 5, names, 2, types, 6, widths, decimals, &n, numbers);
  ASSERT_EQ(error, kOk);
  const float x = 1, y = 2;
  const char strings[] = {'a', 'b', 'c', 'd'};
  const int32_t fields[2] = {0, 1}, one = 1, two = 2, zero = 0;
  // Two strings of width 2 ("ab", "cd") go to fields 0 and 1. The other kinds have a count of zero
  // and null arrays.
  SHAPEFILEWRITE(&error, &x, &y, &one, strings, 2, fields, &two, nullptr, nullptr, &zero, nullptr, nullptr, &zero,
                 nullptr, nullptr, &zero);
  ASSERT_EQ(error, kOk);
  ASSERT_EQ(Close(), kOk);
  const auto read = ReadLayer("layer");
  ASSERT_TRUE(read.shpOpened);
  EXPECT_EQ(read.shapeType, SHPT_POINT);
  ASSERT_EQ(read.fields.size(), 2u);
  EXPECT_EQ(read.fields[0].name, "AB");
  EXPECT_EQ(read.fields[1].name, "CD");
  ASSERT_EQ(read.records, 1);
  EXPECT_EQ(read.values[0], (std::vector<std::string>{"ab", "cd"}));
}

TEST_F(MervaneTest, FieldNamesKeepTheirTrailingBlanks) {
  Create create;
  create.fields = {{"PS", "DOUBLE", 12, 4}};
  ASSERT_EQ(create.Run(), kOk);
  ASSERT_EQ(Close(), kOk);
  // The stored name is the whole 10-character element.
  const std::string dbf = testsupport::ReadFile("layer.dbf");
  // 64 bytes hold the 32-byte dBase file header and one 32-byte field descriptor.
  ASSERT_GE(dbf.size(), 64u);
  // The first field descriptor starts at byte 32, and its name takes 11 bytes. The ten characters
  // of the element are followed by a NUL.
  EXPECT_EQ(dbf.substr(32, 11), std::string("PS        \0", 11));
}

TEST_F(MervaneTest, NoFieldsStillMakesTheThreeFiles) {
  Create create;
  create.shape = "POLYGON";
  EXPECT_EQ(create.Run(), kOk);
  EXPECT_EQ(Close(), kOk);
  // All three files are made even with no fields at all.
  for (const char* ext : {".shp", ".shx", ".dbf"}) EXPECT_TRUE(fs::exists(std::string("layer") + ext)) << ext;
  const auto layer = ReadLayer("layer");
  EXPECT_EQ(layer.shapeType, SHPT_POLYGON);
  EXPECT_TRUE(layer.fields.empty());
}

// A create that shapelib cannot carry out says so by its code alone: nothing on standard error,
// no layer kept, and no file of it left behind; a file it never opened is left as it was.
TEST_F(MervaneTest, FailedCreateGives201SilentlyAndLeavesNoFile) {
  struct Case {
    const char* what;
    std::string layer;
    // Only the basename "layer" is used for these folders and files.
    const char* folder;  // made beforehand, in the way of one of the layer's files
    const char* other;   // a file of the caller's, made beforehand
  } cases[] = {
      {"missing folder", (testsupport::WorkDir() / "missing" / "layer").string(), nullptr, nullptr},
      {".shx is a folder", "layer", "layer.shx", "layer.dbf"},
      {".dbf is a folder", "layer", "layer.dbf", nullptr},
      {".shp is a folder", "layer", "layer.shp", "layer.dbf"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A folder in place of one of the three files makes that file impossible to create.
    if (c.folder) fs::create_directory(c.folder);
    if (c.other) testsupport::WriteFile(c.other, "the caller's");
    Create create;
    create.layer = c.layer;
    create.fields = {{"A", "DOUBLE"}};
    int32_t code = -1;
    // The create runs inside the capture, so anything it prints to standard error would show in
    // the compared text.
    EXPECT_EQ(StandardError([&] { code = create.Run(); }), "");
    EXPECT_EQ(code, kCannotCreateFiles);
    // A failed create writes no field number.
    EXPECT_EQ(create.numbers, (std::vector<int32_t>{77, 77}));
    EXPECT_EQ(Write({}), kNoOpenLayer);
    EXPECT_EQ(Close(), kOk);
    // After each case, the folder stays a folder and the caller's file keeps its text. Every other
    // file of the layer is absent.
    for (const char* ext : {".shp", ".shx", ".dbf"}) {
      const std::string file = std::string("layer") + ext;
      if (c.folder && file == c.folder) EXPECT_TRUE(fs::is_directory(file));
      else if (c.other && file == c.other) EXPECT_EQ(testsupport::ReadFile(file), "the caller's");
      else EXPECT_FALSE(fs::exists(file)) << file;
    }
    // remove_all is used because some of these names are folders.
    fs::remove_all("layer.shp"), fs::remove_all("layer.shx"), fs::remove_all("layer.dbf");
  }
}

// The refusals and cuts of a layer's life, one after the other: none prints anything.
TEST_F(MervaneTest, RefusalsAndCutsPrintNothing) {
  // The whole sequence runs inside one capture; each step's code is checked in place, and only the
  // total output is compared.
  const std::string printed = StandardError([] {
    Create bad;
    bad.shape = "CIRCLE";
    EXPECT_EQ(bad.Run(), kUnknownShapeType);
    Create refused;
    refused.fields = {{"A", "DOUBLE", 6, 2}, {"B", "INTEGER", 4, 3}};
    // 203 + 2: the INTEGER with three decimals is refused. The layer stays open with field A only,
    // six wide with two decimals.
    EXPECT_EQ(refused.Run(), 205);
    Values v;
    v.doubles = {123456789.0, 1.0};
    v.doubleFields = {0, 1};
    // Field 1 does not exist, so that value is skipped with 502. The 502 is returned even though
    // 123456789.0 is also too wide for field 0.
    EXPECT_EQ(Write(v), kBadFieldNumber);
    v.doubleFields = {0, 0};
    // With both values on field 0, nothing is skipped. 123456789.0 cannot fit six characters, so
    // the code is the cut code 504.
    EXPECT_EQ(Write(v), kValueTooWide);
    EXPECT_EQ(Close(), kOk);
    EXPECT_EQ(Write({}), kNoOpenLayer);
  });
  EXPECT_EQ(printed, "");
}

TEST_F(MervaneTest, CallsOutOfOrder) {
  // Write and close without a layer.
  EXPECT_EQ(Write({}), kNoOpenLayer);
  EXPECT_FALSE(AnyLayerFile("layer"));
  // Closing with no open layer is not an error.
  EXPECT_EQ(Close(), kOk);

  // A second create while the first layer is open is refused: no file of its own, and the
  // first layer goes on taking shapes until its close.
  Create first;
  first.layer = "first";
  first.fields = {{"N", "INTEGER", 5, 0}};
  ASSERT_EQ(first.Run(), kOk);
  Values v;
  v.integers = {42};
  v.integerFields = {0};
  ASSERT_EQ(Write(v), kOk);
  Create second;
  second.layer = "second";
  second.fields = {{"R", "REAL", 8, 2}};
  EXPECT_EQ(second.Run(), kLayerAlreadyOpen);
  EXPECT_EQ(second.types, "REAL   ") << "the refused call leaves the caller's buffers alone";
  EXPECT_EQ(second.numbers, (std::vector<int32_t>{77, 77}));
  EXPECT_FALSE(AnyLayerFile("second"));
  v.integers = {43};
  EXPECT_EQ(Write(v), kOk);
  EXPECT_EQ(Close(), kOk);
  // A second close after the layer is closed also gives kOk.
  EXPECT_EQ(Close(), kOk);
  const auto layer = ReadLayer("first");
  ASSERT_EQ(layer.shapes.size(), 2u);
  ASSERT_EQ(layer.records, 2);
  // Both writes landed in the first layer: the one before the refused create and the one after it.
  EXPECT_EQ(layer.values[0][0], "42");
  EXPECT_EQ(layer.values[1][0], "43");

  // After the close the second layer can be made.
  EXPECT_EQ(second.Run(), kOk);
  EXPECT_EQ(Close(), kOk);
  EXPECT_TRUE(ReadLayer("second").shpOpened);
}

// A ring closed by repeating its first point and a ring left open are both stored as one part,
// with exactly the points given. No closing point is added.
TEST_F(MervaneTest, PolygonRingIsWrittenAsGiven) {
  Create create;
  create.shape = "POLYGON";
  create.fields = {{"N", "INTEGER", 5, 0}};
  ASSERT_EQ(create.Run(), kOk);
  Values closed;
  closed.x = {0, 1, 1, 0, 0};
  closed.y = {0, 0, 1, 1, 0};
  closed.integers = {1};
  closed.integerFields = {0};
  Values open = closed;
  // Drops the repeated closing point from both coordinate arrays.
  open.x.pop_back(), open.y.pop_back();
  ASSERT_EQ(Write(closed), kOk);
  ASSERT_EQ(Write(open), kOk);
  ASSERT_EQ(Close(), kOk);
  const auto layer = ReadLayer("layer");
  ASSERT_EQ(layer.shapes.size(), 2u);
  for (const auto& shape : layer.shapes) EXPECT_EQ(shape.parts, 1);
  EXPECT_EQ(layer.shapes[0].x, (std::vector<double>{0, 1, 1, 0, 0}));
  EXPECT_EQ(layer.shapes[0].y, (std::vector<double>{0, 0, 1, 1, 0}));
  EXPECT_EQ(layer.shapes[1].x, (std::vector<double>{0, 1, 1, 0}));
}

TEST_F(MervaneTest, PointTakesTheFirstPointAndRealsAreWidenedSingles) {
  Create create;
  create.fields = {{"R", "REAL", 14, 10}};
  ASSERT_EQ(create.Run(), kOk);
  Values v;
  v.x = {0.1f, 5, 6};
  v.y = {-2.5f, 7, 8};
  v.reals = {0.1f};
  v.realFields = {0};
  ASSERT_EQ(Write(v), kOk);
  ASSERT_EQ(Close(), kOk);
  const auto layer = ReadLayer("layer");
  ASSERT_EQ(layer.shapes.size(), 1u);
  EXPECT_EQ(layer.shapes[0].x, std::vector<double>{static_cast<double>(0.1f)});
  EXPECT_EQ(layer.shapes[0].y, std::vector<double>{-2.5});
  // The float 0.1 is 0.100000001490116…; at ten decimals this gives "0.1000000015", which shows
  // the REAL value was written as its widened single.
  EXPECT_EQ(layer.values[0][0], "0.1000000015");
}

// Field numbers run 0..2. "lost" goes to -1, 7 goes to 3 and 2.25 goes to 99, so all three are
// skipped. "kept" and 8 are written, and the shape is still appended despite the 502.
TEST_F(MervaneTest, FieldNumbersOutsideTheLayerAreSkippedWith502) {
  Create create;
  create.fields = {{"S", "STRING", 8, 0}, {"N", "INTEGER", 6, 0}, {"D", "DOUBLE", 10, 2}};
  ASSERT_EQ(create.Run(), kOk);
  Values v;
  v.strings = {"kept", "lost"};
  v.stringFields = {0, -1};
  v.integers = {7, 8};
  v.integerFields = {3, 1};
  v.doubles = {2.25};
  v.doubleFields = {99};
  EXPECT_EQ(Write(v), kBadFieldNumber);
  ASSERT_EQ(Close(), kOk);
  const auto layer = ReadLayer("layer");
  ASSERT_EQ(layer.shapes.size(), 1u);
  ASSERT_EQ(layer.records, 1);
  EXPECT_EQ(layer.values[0], (std::vector<std::string>{"kept", "8", ""}));
}

// A number written into a text column, or a text into a numeric one, would be read by shapelib
// as raw memory: such a value is skipped like one with an unknown field number.
TEST_F(MervaneTest, ValuesForAFieldOfTheOtherKindAreSkippedWith502) {
  Create create;
  create.fields = {{"S", "STRING", 12, 0}, {"N", "INTEGER", 6, 0}, {"D", "DOUBLE", 10, 2}};
  ASSERT_EQ(create.Run(), kOk);
  Values v;
  v.strings = {"text"};
  // A string to the DOUBLE field, and a double and a real to the STRING field, are each skipped.
  // Only the integer to the INTEGER field is written.
  v.stringFields = {2};
  v.doubles = {3.14159};
  v.doubleFields = {0};
  v.reals = {2.5f};
  v.realFields = {0};
  v.integers = {9};
  v.integerFields = {1};
  EXPECT_EQ(Write(v), kBadFieldNumber);
  ASSERT_EQ(Close(), kOk);
  const auto layer = ReadLayer("layer");
  ASSERT_EQ(layer.records, 1);
  // Both skipped columns read back empty; 9 lands in field 1.
  EXPECT_EQ(layer.values[0], (std::vector<std::string>{"", "9", ""}));
}

// shapelib cuts a number that does not fit its column; the value is still written and the
// caller learns of it through 504. A skipped value (502) outranks a cut one.
TEST_F(MervaneTest, NumberTooWideForItsFieldIsWrittenCutWith504) {
  struct Case {
    const char* what;
    std::vector<int32_t> integers, integerFields;
    std::vector<float> reals;
    std::vector<int32_t> realFields;
    std::vector<double> doubles;
    std::vector<int32_t> doubleFields;
    int32_t expected;
    std::vector<std::string> read;
  } cases[] = {
      {"fits exactly", {-9999}, {0}, {}, {}, {-99.99}, {1}, kOk, {"-9999", "-99.99"}},
      {"integer", {123456}, {0}, {}, {}, {}, {}, kValueTooWide, {"12345", ""}},
      {"double", {}, {}, {}, {}, {123456.5}, {1}, kValueTooWide, {"", "123456"}},
      {"real", {}, {}, {-1000.0f}, {1}, {}, {}, kValueTooWide, {"", "-1000."}},
      {"integer into the double field", {1000}, {1}, {}, {}, {}, {}, kValueTooWide, {"", "1000.0"}},
      {"cut and skipped", {123456, 1}, {0, 5}, {}, {}, {}, {}, kBadFieldNumber, {"12345", ""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Create create;
    create.fields = {{"I", "INTEGER", 5, 0}, {"D", "DOUBLE", 6, 2}};
    ASSERT_EQ(create.Run(), kOk);
    Values v;
    v.integers = c.integers, v.integerFields = c.integerFields;
    v.reals = c.reals, v.realFields = c.realFields;
    v.doubles = c.doubles, v.doubleFields = c.doubleFields;
    EXPECT_EQ(Write(v), c.expected);
    // The layer goes on: a later shape is written in full.
    Values next;
    next.integers = {7};
    next.integerFields = {0};
    // A shape written after a cut or skip is written in full, so the cut does not leave the layer
    // in a bad state.
    EXPECT_EQ(Write(next), kOk);
    ASSERT_EQ(Close(), kOk);
    const auto layer = ReadLayer("layer");
    ASSERT_EQ(layer.records, 2);
    EXPECT_EQ(layer.values[0], c.read);
    EXPECT_EQ(layer.values[1][0], "7");
  }
}

// A count that is negative or not given says nothing sure about its array: the shape is refused
// whole, and the layer goes on.
TEST_F(MervaneTest, CountsNegativeOrNotGivenAreRefusedWith507) {
  // Each of the five counts is made bad in turn, first as -1 and then as a null pointer, while the
  // other arguments describe a valid shape.
  Create create;
  create.fields = {{"N", "INTEGER", 6, 0}};
  ASSERT_EQ(create.Run(), kOk);
  const float xy[] = {1, 2};
  const int32_t one = 1, zero = 0, minus = -1, field0[] = {0}, three[] = {3};
  const char* names[] = {"np", "ns", "ni", "nr", "nd"};
  for (int which = 0; which < 5; ++which)
    for (const int32_t* bad : {&minus, static_cast<const int32_t*>(nullptr)}) {
      SCOPED_TRACE(std::string(names[which]) + (bad ? " negative" : " not given"));
      // The default counts: one point, no strings, one integer (3) for field 0, no reals and no
      // doubles.
      const int32_t* counts[5] = {&one, &zero, &one, &zero, &zero};
      counts[which] = bad;
      int32_t error = -1;
      SHAPEFILEWRITE(&error, xy, xy, counts[0], nullptr, 0, nullptr, counts[1], three, field0, counts[2], nullptr,
                     nullptr, counts[3], nullptr, nullptr, counts[4]);
      EXPECT_EQ(error, kBadCount);
    }
  Values v;
  v.integers = {5};
  v.integerFields = {0};
  EXPECT_EQ(Write(v), kOk);
  ASSERT_EQ(Close(), kOk);
  const auto layer = ReadLayer("layer");
  // Ten refused calls came before this write; only this one shape exists, so none of them appended
  // a shape or a record.
  ASSERT_EQ(layer.shapes.size(), 1u) << "no refused call appended a shape";
  ASSERT_EQ(layer.records, 1);
  EXPECT_EQ(layer.values[0][0], "5");
}

// A call given no place for its code does nothing at all: it could not say what it did.
TEST_F(MervaneTest, NoErrorCodeAddressMeansTheCallDoesNothing) {
  const std::string names = "N         ";
  std::string types = "REAL   ";
  const int32_t widths[] = {8}, decimals[] = {2}, one = 1;
  int32_t numbers[] = {77};
  // With no address for the code, the create leaves everything untouched: no files, "REAL" not
  // rewritten, and no field number written.
  SHAPEFILECREATE(nullptr, "layer", 5, "POINT", 5, names.data(), 10, types.data(), 7, widths, decimals, &one, numbers);
  EXPECT_FALSE(AnyLayerFile("layer"));
  EXPECT_EQ(types, "REAL   ");
  EXPECT_EQ(numbers[0], 77);
  EXPECT_EQ(Write({}), kNoOpenLayer);

  Create create;
  create.fields = {{"N", "INTEGER", 6, 0}};
  ASSERT_EQ(create.Run(), kOk);
  const float xy[] = {1, 2};
  const int32_t zero = 0, field0[] = {0}, three[] = {3};
  // With a null code address, this write adds no shape, and the close after it leaves the layer
  // open.
  SHAPEFILEWRITE(nullptr, xy, xy, &one, nullptr, 0, nullptr, &zero, three, field0, &one, nullptr, nullptr, &zero,
                 nullptr, nullptr, &zero);
  SHAPEFILECLOSE(nullptr);
  // Still open: this write lands, and the close that can report closes it.
  Values v;
  v.integers = {4};
  v.integerFields = {0};
  EXPECT_EQ(Write(v), kOk);
  ASSERT_EQ(Close(), kOk);
  const auto layer = ReadLayer("layer");
  ASSERT_EQ(layer.shapes.size(), 1u);
  EXPECT_EQ(layer.values[0][0], "4");
}

// A shape without values gets an empty record, so later records stay paired with their shapes.
TEST_F(MervaneTest, ShapeWithoutValuesKeepsRecordsInStep) {
  Create create;
  create.fields = {{"N", "INTEGER", 6, 0}, {"D", "DOUBLE", 10, 2}};
  ASSERT_EQ(create.Run(), kOk);
  // An empty write still adds a record. Its integer field reads as null.
  ASSERT_EQ(Write({}), kOk);
  Values v;
  v.integers = {5};
  v.integerFields = {0};
  // NaN is stored as a null, not as text.
  v.doubles = {NAN};
  v.doubleFields = {1};
  ASSERT_EQ(Write(v), kOk);
  ASSERT_EQ(Close(), kOk);
  const auto layer = ReadLayer("layer");
  ASSERT_EQ(layer.shapes.size(), 2u);
  ASSERT_EQ(layer.records, 2);
  EXPECT_TRUE(layer.nulls[0][0]);
  EXPECT_EQ(layer.values[1][0], "5");
  EXPECT_TRUE(layer.nulls[1][1]) << "no NaN text in the file";
}

// Lists the defined dynamic symbols of the built library. The library path comes from a macro
// joined to the command text.
TEST(MervaneExports, OnlyTheThreeEntryPoints) {
  FILE* pipe = popen("nm -D --defined-only " MERVANE_LIBRARY, "r");
  ASSERT_NE(pipe, nullptr);
  std::set<std::string> names;
  char line[512];
  while (fgets(line, sizeof line, pipe)) {
    std::string text(line);
    // Strips the line end, so the last word is the bare symbol name.
    text.erase(text.find_last_not_of("\r\n") + 1);
    // The name is the text after the last blank. A line with no blank gives npos + 1, which is 0,
    // so the whole line is taken.
    names.insert(text.substr(text.rfind(' ') + 1));
  }
  // A non-zero status means nm failed, and the set above would then prove nothing.
  ASSERT_EQ(pclose(pipe), 0);
  // The set must equal these three names; any other exported symbol fails the test.
  EXPECT_EQ(names, (std::set<std::string>{"SHAPEFILECREATE", "SHAPEFILEWRITE", "SHAPEFILECLOSE"}));
}

}  // namespace

// The layer's files are written out when it is closed; a disk that takes only part of them must
// not pass for a written layer.
TEST_F(MervaneTest, FilesThatCannotBeWrittenOutGive505AtClose) {
  rlimit before{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &before), 0);
  // With SIGXFSZ ignored, a write past the size limit fails with an error instead of ending the
  // process.
  void (*handler)(int) = std::signal(SIGXFSZ, SIG_IGN);
  rlimit small = before;
  // The limit is lowered only for this process's soft limit; the hard limit stays.
  small.rlim_cur = 2000;  // room for the headers, not for fifty shapes
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  Create create;
  create.shape = "POLYGON";
  create.fields = {{"N", "INTEGER", 5, 0}};
  const int32_t created = create.Run();
  int32_t written = kOk;
  Values v;
  v.x = {0, 1, 1, 0, 0};
  v.y = {0, 0, 1, 1, 0};
  v.integers = {7};
  v.integerFields = {0};
  // Keeps the largest code returned. It ends at kOk only if no write returned a larger code, which
  // shows the writes themselves report nothing while the data waits for the close.
  for (int i = 0; i < 50; ++i) written = std::max(written, Write(v));
  const int32_t closed = Close();
  // The limit and the handler are restored before any check or later create, so the next layer is
  // not held to 2000 bytes.
  setrlimit(RLIMIT_FSIZE, &before);
  std::signal(SIGXFSZ, handler);
  EXPECT_EQ(created, kOk);
  EXPECT_EQ(written, kOk);
  EXPECT_EQ(closed, kCannotWriteFiles);
  // The next layer starts clean.
  Create next;
  next.layer = "next";
  ASSERT_EQ(next.Run(), kOk);
  EXPECT_EQ(Close(), kOk);
}

namespace {

// Hostile callers: each is refused at once with its code, and no file is made or left open.
TEST_F(MervaneTest, NullArraysWithAPositiveCountAreRefusedBeforeAnyFile) {
  // Each create case nulls exactly one pointer, with a count of one. The call must answer
  // kMissingArray and make no file.
  const std::string names = "A         ", words = "INTEGER";
  int32_t widths[] = {5}, decimals[] = {0}, numbers[] = {77};
  const int32_t one = 1;
  struct Case {
    const char* name;
    const char *layer, *shape, *fieldNames;
    char* fieldTypes;
    const int32_t *w, *d;
    int32_t* numbers;
  };
  std::string types = words;
  const Case cases[] = {
      {"layer name", nullptr, "POINT", names.data(), types.data(), widths, decimals, numbers},
      {"shape word", "layer", nullptr, names.data(), types.data(), widths, decimals, numbers},
      {"field names", "layer", "POINT", nullptr, types.data(), widths, decimals, numbers},
      {"field types", "layer", "POINT", names.data(), nullptr, widths, decimals, numbers},
      {"widths", "layer", "POINT", names.data(), types.data(), nullptr, decimals, numbers},
      {"decimals", "layer", "POINT", names.data(), types.data(), widths, nullptr, numbers},
      {"field numbers", "layer", "POINT", names.data(), types.data(), widths, decimals, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    int32_t error = -1;
    SHAPEFILECREATE(&error, c.layer, 5, c.shape, 5, c.fieldNames, 10, c.fieldTypes, 7, c.w, c.d, &one, c.numbers);
    EXPECT_EQ(error, kMissingArray);
    EXPECT_FALSE(AnyLayerFile("layer"));
    EXPECT_EQ(Write({}), kNoOpenLayer);
  }
  // Across all seven refusals, the shared field-number array was never written.
  EXPECT_EQ(numbers[0], 77);

  Create create;
  create.fields = {{"N", "INTEGER", 6, 0}, {"S", "STRING", 4, 0}, {"D", "DOUBLE", 10, 2}};
  ASSERT_EQ(create.Run(), kOk);
  const float xy[] = {1, 2};
  // Field 0 is the INTEGER, 1 the STRING and 2 the DOUBLE, so each value in the write cases goes
  // to a field of its own kind.
  const int32_t zero = 0, field0[] = {0}, field1[] = {1}, field2[] = {2}, seven[] = {7};
  const float real[] = {1.5f};
  const double dbl[] = {2.5};
  struct WriteCase {
    const char* name;
    const float *x, *y;
    const int32_t* np;
    const char* strings;
    const int32_t *stringFields, *ns, *ints, *intFields, *ni;
    const float* reals;
    const int32_t *realFields, *nr;
    const double* doubles;
    const int32_t *doubleFields, *nd;
  } writes[] = {
      {"x", nullptr, xy, &one, "abcd", field1, &one, seven, field0, &one, real, field2, &one, dbl, field2, &one},
      {"y", xy, nullptr, &one, "abcd", field1, &one, seven, field0, &one, real, field2, &one, dbl, field2, &one},
      {"strings", xy, xy, &one, nullptr, field1, &one, seven, field0, &one, real, field2, &one, dbl, field2, &one},
      {"string fields", xy, xy, &one, "abcd", nullptr, &one, seven, field0, &one, real, field2, &one, dbl, field2, &one},
      {"integers", xy, xy, &one, "abcd", field1, &one, nullptr, field0, &one, real, field2, &one, dbl, field2, &one},
      {"integer fields", xy, xy, &one, "abcd", field1, &one, seven, nullptr, &one, real, field2, &one, dbl, field2, &one},
      {"reals", xy, xy, &one, "abcd", field1, &one, seven, field0, &one, nullptr, field2, &one, dbl, field2, &one},
      {"real fields", xy, xy, &one, "abcd", field1, &one, seven, field0, &one, real, nullptr, &one, dbl, field2, &one},
      {"doubles", xy, xy, &one, "abcd", field1, &one, seven, field0, &one, real, field2, &one, nullptr, field2, &one},
      {"double fields", xy, xy, &one, "abcd", field1, &one, seven, field0, &one, real, field2, &one, dbl, nullptr, &one},
  };
  // Each write case nulls one array whose count is one. The call is refused with kMissingValues
  // and appends no shape.
  for (const WriteCase& c : writes) {
    SCOPED_TRACE(c.name);
    int32_t error = -1;
    SHAPEFILEWRITE(&error, c.x, c.y, c.np, c.strings, 4, c.stringFields, c.ns, c.ints, c.intFields, c.ni, c.reals,
                   c.realFields, c.nr, c.doubles, c.doubleFields, c.nd);
    EXPECT_EQ(error, kMissingValues);
  }
  // Null arrays with a count of 0 are no fault.
  int32_t error = -1;
  // Null arrays are accepted when their count is zero; the integer 7 goes to field 0.
  SHAPEFILEWRITE(&error, xy, xy, &one, nullptr, 4, nullptr, &zero, seven, field0, &one, nullptr, nullptr, &zero,
                 nullptr, nullptr, &zero);
  EXPECT_EQ(error, kOk);
  ASSERT_EQ(Close(), kOk);
  const auto layer = ReadLayer("layer");
  ASSERT_EQ(layer.shapes.size(), 1u) << "the refused writes appended nothing";
  EXPECT_EQ(layer.values[0][0], "7");
}

TEST_F(MervaneTest, LayerNamesThatWouldMakeHiddenOrCutFilesGive106) {
  // Refused names: the empty name, a name of blanks, a name with a NUL inside (its length of 6
  // passes the NUL), a name ending in a slash, and ".".
  const std::string cases[] = {"", "   ", std::string("la\0yer", 6), "sub/", "."};
  // "sub" exists, so "sub/" names a folder rather than nothing.
  fs::create_directory("sub");
  for (const std::string& name : cases) {
    SCOPED_TRACE(testing::PrintToString(name));
    Create create;
    create.layer = name;
    create.fields = {{"A", "DOUBLE"}};
    EXPECT_EQ(create.Run(), kBadLayerName);
    EXPECT_EQ(create.numbers, (std::vector<int32_t>{77, 77}));
    EXPECT_EQ(Write({}), kNoOpenLayer);
  }
  // "sub" is still empty, and the working folder holds nothing but "sub", so no refused name made
  // a file anywhere.
  EXPECT_TRUE(fs::is_empty(testsupport::WorkDir() / "sub"));
  for (const auto& entry : fs::directory_iterator(testsupport::WorkDir()))
    EXPECT_EQ(entry.path().filename(), "sub");
}

TEST_F(MervaneTest, AFieldCountBeyondWhatADbfHoldsIsRefusedAtOnce) {
  // The arrays hold one field, so only the count decides the refusal, both just past the limit and
  // at the largest int32_t.
  for (const int32_t count : {2047, std::numeric_limits<int32_t>::max()}) {
    SCOPED_TRACE(count);
    Create create;
    create.fields = {{"A", "DOUBLE"}};
    create.count = count;
    EXPECT_EQ(create.Run(), kTooManyFields);
    EXPECT_FALSE(AnyLayerFile("layer"));
  }
}

// A create that fails on a full disk says so itself; the next call starts clean.
TEST_F(MervaneTest, AFailedCreateLeavesNoCodeForTheNextCall) {
  rlimit before{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &before), 0);
  void (*handler)(int) = std::signal(SIGXFSZ, SIG_IGN);
  rlimit none = before;
  // Ten bytes are too few for any header, so the very first write of the create fails.
  none.rlim_cur = 10;  // not even a header fits
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &none), 0);
  Create create;
  create.fields = {{"A", "DOUBLE"}};
  const int32_t created = create.Run();
  setrlimit(RLIMIT_FSIZE, &before);
  std::signal(SIGXFSZ, handler);
  EXPECT_EQ(created, kCannotCreateFiles);
  // The partly made files are removed, not left behind.
  EXPECT_FALSE(AnyLayerFile("layer")) << "no header-less file is left";
  // The failed create left no open layer, and a close after it still reports kOk.
  EXPECT_EQ(Write({}), kNoOpenLayer);
  EXPECT_EQ(Close(), kOk);
}

// The library formats the numbers of a numeric column itself; the bytes must be those that
// shapelib's own double writer gives for the same column.
TEST_F(MervaneTest, NumbersHaveTheBytesOfShapelibsOwnWriter) {
  // Hand-picked values: signed zeros, exact binary fractions, halves at the rounding edge, tiny
  // and huge magnitudes, a denormal and the largest double.
  const double values[] = {0.0,     -0.0,        0.125,   0.375,      2.5,        -2.5,     9.995,
                           99.995,  1e-05,       5e-11,   -5e-11,     0.5e-10,    1.5e-10,  0.1,
                           0.1f,    1.0 / 3,     -2.0 / 3, 123456789.0, 999999999.9999999999, 1e9,
                           -1e8,    12345.678901234, 1e300, -1e-300,   4.9e-324,   9.9999999995, 0.99995,
                           1.7976931348623157e308, 6.02e23, 0.00005, 0.00015, 1234.5};
  // Singles over twenty decades and halves of the last decimal, as a result layer's values are.
  std::vector<double> spread(std::begin(values), std::end(values));
  // The xorshift32 steps (13, 17, 5) run from a fixed seed, so the same 800 values are drawn on
  // every run.
  uint32_t h = 2463534242u;
  for (int i = 0; i < 400; ++i) {
    h ^= h << 13;
    h ^= h >> 17;
    h ^= h << 5;
    // The exponent runs from -12 to 7.99 in steps of 0.01, and the mantissa factor is between 1
    // and 2; each product is rounded to a float.
    const double exponent = static_cast<double>(h % 2000) / 100.0 - 12.0;
    spread.push_back(static_cast<float>(std::pow(10.0, exponent) * (1.0 + (h >> 20) / 4096.0)));
    // An odd integer times a power of two. It is exactly representable, and with up to 39 binary
    // places its decimal form often ends in a 5.
    spread.push_back(std::ldexp(static_cast<double>(h % 100000) * 2 + 1, -static_cast<int>(h % 40)));
  }
  // The widths and decimals range from wide with ten decimals down to six wide, to no decimals,
  // and to eighteen decimals in nineteen characters.
  const FieldSpec columns[] = {{"W20D10", "DOUBLE", 20, 10}, {"W20D4", "DOUBLE", 20, 4}, {"W6D2", "DOUBLE", 6, 2},
                               {"W8D0", "DOUBLE", 8, 0},      {"W19D18", "DOUBLE", 19, 18}};
  Create create;
  create.fields.assign(std::begin(columns), std::end(columns));
  ASSERT_EQ(create.Run(), kOk);
  // A second table, written by shapelib directly with the same fields, gives the bytes to compare
  // against.
  DBFHandle plain = DBFCreate("plain");
  ASSERT_NE(plain, nullptr);
  for (const FieldSpec& c : columns) DBFAddField(plain, c.name.c_str(), FTDouble, c.width, c.decimals);
  const int n = static_cast<int>(std::size(columns));
  int record = 0;
  for (const double value : spread) {
    Values v;
    // The same value goes to every column, by the library and by shapelib's own double writer.
    v.doubles.assign(static_cast<size_t>(n), value);
    for (int f = 0; f < n; ++f) {
      v.doubleFields.push_back(f);
      DBFWriteDoubleAttribute(plain, record, f, value);
    }
    const int32_t code = Write(v);
    // Values too large for a narrow column give the cut code; the record is still written and
    // compared.
    EXPECT_TRUE(code == kOk || code == kValueTooWide) << code;
    ++record;
  }
  DBFClose(plain);
  ASSERT_EQ(Close(), kOk);
  const std::string mine = testsupport::ReadFile("layer.dbf"), theirs = testsupport::ReadFile("plain.dbf");
  // In a dBase header, bytes 8–9 hold the header length and bytes 10–11 the record length, both
  // little-endian.
  const size_t header = static_cast<unsigned char>(mine[8]) | static_cast<unsigned char>(mine[9]) << 8;
  const size_t recordLength = static_cast<unsigned char>(mine[10]) | static_cast<unsigned char>(mine[11]) << 8;
  // Equal sizes mean both files have the same header layout and the same number of records.
  ASSERT_EQ(mine.size(), theirs.size());
  for (int r = 0; r < record; ++r) {
    SCOPED_TRACE(testing::PrintToString(spread[static_cast<size_t>(r)]));
    // Each record's bytes are compared whole, with the value that produced them named in the
    // trace.
    EXPECT_EQ(mine.substr(header + r * recordLength, recordLength), theirs.substr(header + r * recordLength, recordLength));
  }
}

}  // namespace
