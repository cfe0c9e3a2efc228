// The six tables of the record classes, named once for every part that lists, picks or opens
// their records. The order is that of the entity codes of the record drop-down (10 to 60).
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "runtime/Variant.h"

namespace dao {
class Recordset;
}

namespace records {

enum class RecordTable { Compounds, Corvix, Emission, AdvancedDetail, Environment, Run };

inline constexpr RecordTable kRecordTables[] = {RecordTable::Compounds,      RecordTable::Corvix,
                                                RecordTable::Emission,       RecordTable::AdvancedDetail,
                                                RecordTable::Environment,    RecordTable::Run};

// The table's name, which is also the name of its record class and its module in the error box.
const char* TableName(RecordTable table);

// Through the table's record class, reporting as it reports: GetAll of all rows, GetAll of the row
// with the id, and Delete of that row.
std::unique_ptr<dao::Recordset> AllRows(RecordTable table);
// What a list shows of the table: the columns at these places of the table's layout (the key is at
// 0), in the rows up to `limit` (0: all), and in `count` the number of all its rows. Reports as the
// table's GetAll reports and then gives no rows and a count of 0; the compounds come from the import
// database once after gblnImport was raised, as Compounds::GetAll reads them.
std::unique_ptr<dao::Recordset> ListRows(RecordTable table, const std::vector<int>& columns, int limit, int64_t& count);
std::unique_ptr<dao::Recordset> RowById(RecordTable table, int32_t id);
// The row with the id, every column as the database holds it (the key first, a Null as Null),
// read past the record class, so that two readings tell whether the row changed in between; no
// row when none has the id. Raises as the database does.
std::optional<std::vector<vb::Variant>> StoredRow(RecordTable table, int32_t id);
bool DeleteById(RecordTable table, int32_t id);

}  // namespace records
