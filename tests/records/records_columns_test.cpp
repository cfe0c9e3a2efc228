// Every column of every table: the argument named after it reaches that column, comes back at its
// field position and through its output, and its no-value marker is stored as Null.
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <string_view>

#include "records/AdvancedDetail.h"
#include "records/Compounds.h"
#include "records/Corvix.h"
#include "records/Emission.h"
#include "records/Environment.h"
#include "records/Run.h"
#include "services/DAOSupport.h"
#include "tests/records/ScenarioDb.h"
#include "tests/support/MsgBoxRecorder.h"

namespace {

// A value that no other column of the row gets, in the column's own type.
vb::Variant Sample(const records::Column& c, std::size_t i) {
  // Each type gets a value built from the column index, so a value read back from the wrong column
  // would not match. The Text value carries an apostrophe, so it also has to get through the quote
  // doubling in the SQL text.
  switch (c.type) {
    case records::ColType::Text: return vb::Variant("it's column " + std::to_string(i));
    // The seconds carry the index: column 3 becomes 09:30:03 on that day.
    case records::ColType::Date: return vb::Variant(vb::DateSerial(2026, 12, 10, 9, 30, static_cast<int>(i)));
    case records::ColType::Integer: return vb::Variant(static_cast<int16_t>(2));
    // The Long value is 1000 plus the index, so column 4 stores 1004.
    case records::ColType::Long: return vb::Variant(static_cast<int32_t>(1000 + i));
    // A quarter plus a whole number fits a float exactly, so the value read back compares equal
    // after CDbl with no tolerance.
    case records::ColType::Single: return vb::Variant(0.25f + static_cast<float>(i));
    case records::ColType::Double: return vb::Variant(1.125 + static_cast<double>(i));
  }
  // This return is reached only for a type outside the listed enumerators, and it gives an empty
  // Variant.
  return {};
}

// Compares in the column's type, since a row gives its numbers back as the declared type.
void ExpectSame(const records::Column& c, const vb::Variant& want, const vb::Variant& got, const std::string& where) {
  // Numeric columns are compared through CDbl, so an Integer, Long, Single or Double Variant
  // matches by value whatever its subtype.
  if (c.type == records::ColType::Text)
    EXPECT_EQ(vb::CStr(got), vb::CStr(want)) << where;
  else if (c.type == records::ColType::Date)
    EXPECT_EQ(vb::CDate(got), vb::CDate(want)) << where;
  else
    EXPECT_EQ(vb::CDbl(got), vb::CDbl(want)) << where;
}

// This typed suite runs every test below once for each record class in Classes.
template <class T>
class RecordColumns : public testing::Test {};
using Classes = testing::Types<Compounds, Corvix, Emission, AdvancedDetail, Environment, Run>;
TYPED_TEST_SUITE(RecordColumns, Classes);

// Each char goes through unsigned char first, because std::tolower is undefined for negative
// values other than EOF.
std::string Lower(std::string_view s) {
  std::string out(s);
  for (char& ch : out) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  return out;
}

// The three-letter prefix here is the one that parameter names put before the column name. The "?"
// return matches no name.
std::string TypePrefix(records::ColType type) {
  switch (type) {
    case records::ColType::Text: return "str";
    case records::ColType::Date: return "dte";
    case records::ColType::Integer: return "int";
    case records::ColType::Long: return "lng";
    case records::ColType::Single: return "sin";
    case records::ColType::Double: return "dbl";
  }
  return "?";
}

// Callers bind by these names: each is the direction, the column's type and the column's name.
TYPED_TEST(RecordColumns, ParameterNamesFollowTheirColumns) {
  const auto columns = TypeParam::Columns();
  for (std::size_t i = 0; i < columns.size(); ++i) {
    // For a Long column "CmpID" the stem is "lngcmpid", so the given name must lower to
    // "vlngcmpid" and the returned name to "rlngcmpid". Position i ties both name arrays to the
    // order of Columns().
    const std::string stem = TypePrefix(columns[i].type) + Lower(columns[i].name);
    EXPECT_EQ(Lower(TypeParam::kGivenNames[i]), "v" + stem);
    EXPECT_EQ(Lower(TypeParam::kReturnedNames[i]), "r" + stem);
  }
}

TYPED_TEST(RecordColumns, EachArgumentReachesItsOwnColumn) {
  testdb::OpenScenario db;
  ui::MsgBoxRecorder boxes;
  const auto columns = TypeParam::Columns();
  // Members() is indexed by column position, so Columns() and kColumns must agree in size before
  // any member is set.
  ASSERT_EQ(columns.size(), static_cast<std::size_t>(TypeParam::kColumns));
  for (std::size_t i = 0; i < columns.size(); ++i) {
    const records::Column& c = columns[i];
    const std::string where = std::string(c.name);
    typename TypeParam::Values values;
    *values.Members()[i] = Sample(c, i);
    int32_t id = TypeParam().Add(values, true);
    ASSERT_GT(id, 0) << where;

    // The row read by field position: this column holds the value, every other column is Null.
    typename TypeParam::Fields filter;
    *filter.Members()[0] = id;
    auto rs = TypeParam().GetAll(filter);
    ASSERT_TRUE(blnDataReturned(rs)) << where;
    // Field 0 is the key, so column i sits at field i + 1 and there is one field more than there
    // are columns.
    ASSERT_EQ(rs->FieldCount(), static_cast<int>(columns.size()) + 1);
    EXPECT_EQ(vb::CLng(rs->Fields(0)), id) << where;
    // The field name at that position must be the column's own name, so the SELECT order follows
    // Columns().
    EXPECT_EQ(rs->FieldName(static_cast<int>(i) + 1), c.name);
    ExpectSame(c, Sample(c, i), rs->Fields(static_cast<int>(i) + 1), where);
    for (std::size_t j = 0; j < columns.size(); ++j)
      if (j != i) {
        EXPECT_TRUE(rs->Fields(static_cast<int>(j) + 1).IsNull()) << where << " / " << columns[j].name;
      }

    // Through GetByKey: this output gets the value, the others their column's marker.
    std::vector<vb::Variant> got(columns.size());
    typename TypeParam::Outputs outputs;
    // got is sized before the outputs are bound and is never resized afterwards, so each OutRef
    // keeps pointing at a live element while GetByKey writes through it.
    for (std::size_t j = 0; j < columns.size(); ++j) *outputs.Members()[j] = records::OutRef(got[j]);
    ASSERT_TRUE(TypeParam().GetByKey(id, outputs)) << where;
    ExpectSame(c, Sample(c, i), got[i], where);
    for (std::size_t j = 0; j < columns.size(); ++j)
      if (j != i) {
        // A stored Null comes back through an output as the column's marker, compared here as
        // text.
        EXPECT_EQ(vb::CStr(got[j]), columns[j].marker) << where << " / " << columns[j].name;
      }
  }
  // The streamed message, and with it front(), is evaluated only when the expectation fails, which
  // is when the recorder holds at least one box.
  EXPECT_TRUE(boxes.boxes().empty()) << boxes.boxes().front().prompt;
}

TYPED_TEST(RecordColumns, MarkersAreStoredAsNullAndUpdateRewritesEveryColumn) {
  testdb::OpenScenario db;
  ui::MsgBoxRecorder boxes;
  const auto columns = TypeParam::Columns();
  typename TypeParam::Values markers, samples;
  for (std::size_t i = 0; i < columns.size(); ++i) {
    *markers.Members()[i] = records::MarkerValue(columns[i]);
    *samples.Members()[i] = Sample(columns[i], i);
  }
  int32_t id = TypeParam().Add(samples);
  ASSERT_GT(id, 0);
  // Writing a marker into every column must leave every field Null, so Update rewrites the columns
  // that Add had filled.
  ASSERT_TRUE(TypeParam().Update(id, markers));
  auto rs = TypeParam().GetAll();
  ASSERT_TRUE(blnDataReturned(rs));
  for (std::size_t i = 0; i < columns.size(); ++i)
    EXPECT_TRUE(rs->Fields(static_cast<int>(i) + 1).IsNull()) << columns[i].name;

  // The second Update restores every sample value, which shows that Update writes non-marker
  // values too and not only clears columns.
  ASSERT_TRUE(TypeParam().Update(id, samples));
  std::vector<vb::Variant> got(columns.size());
  typename TypeParam::Outputs outputs;
  for (std::size_t j = 0; j < columns.size(); ++j) *outputs.Members()[j] = records::OutRef(got[j]);
  ASSERT_TRUE(TypeParam().GetByKey(id, outputs));
  for (std::size_t i = 0; i < columns.size(); ++i) ExpectSame(columns[i], Sample(columns[i], i), got[i], std::string(columns[i].name));

  EXPECT_TRUE(TypeParam().Delete(id));
  // Once the row is deleted, GetByKey reports false instead of filling the outputs.
  EXPECT_FALSE(TypeParam().GetByKey(id, outputs));
  EXPECT_TRUE(boxes.boxes().empty()) << boxes.boxes().front().prompt;
}

}  // namespace
