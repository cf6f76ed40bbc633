// Ctrl-C while a call waits on a server that never answers: StopProvider ends the call.
#include "provider/tests/stop_fixture.h"

namespace stop_case {
namespace {

TEST_F(StopCase, IndexCreateEndsWithTheStop) {
  Start(FerriskAt(silent.Url()), {"orvalis_ferrisk_index"});
  Instance idx{"orvalis_ferrisk_index", {}, ""};
  json cfg = {{"name", "logs"}, {"deletion_protection", false}};
  Diags d = StopWhileHanging([&] { return tf->Apply(idx, &cfg); });
  ExpectCancelled(d);
  EXPECT_TRUE(idx.state.IsNull()) << "nothing was confirmed by the server";
}

}  // namespace
}  // namespace stop_case
