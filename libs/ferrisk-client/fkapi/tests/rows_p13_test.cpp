// Second group of machine-learning endpoints, rollups, monitoring, point in time, flame graphs and
// searchable snapshots.
#include "libs/ferrisk-client/fkapi/tests/rows_p11_15.h"

namespace rows_test {

std::vector<Case> P13Cases() { return {}; }
std::vector<Refusal> P13Refusals() { return {}; }
std::vector<Row> P13Rows() { return {}; }

}  // namespace rows_test
