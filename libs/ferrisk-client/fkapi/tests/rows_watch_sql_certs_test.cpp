// Watch-service, SQL, certificate, feature-information and text-structure endpoints.
#include "libs/ferrisk-client/fkapi/tests/rows.h"

namespace fkapi_rows {
namespace {

std::vector<Case> WatchSqlCertsCases() {
  const std::string& Q = kCommonQuery;
  return {
      // ---- Watch service ----
      {"Watcher.GetSettings", [](API& a) { return a.Watcher.GetSettings(); }, "GET", "/_watcher/settings", ""},
      {"Watcher.GetSettings all",
       [](API& a) {
         using E = ferriskclient::fkapi::WatcherGetSettings;
         return a.Watcher.GetSettings(E::WithMasterTimeout(250ms), ROWS_COMMON(E));
       },
       "GET", "/_watcher/settings", "error_trace=true&filter_path=a%2Cb&human=true&master_timeout=250ms&pretty=true",
       false, true},
      {"Watcher.Start", [](API& a) { return a.Watcher.Start(); }, "POST", "/_watcher/_start", ""},
      {"Watcher.Start all",
       [](API& a) {
         using E = ferriskclient::fkapi::WatcherStart;
         return a.Watcher.Start(E::WithMasterTimeout(999ns), ROWS_COMMON(E));
       },
       "POST", "/_watcher/_start", "error_trace=true&filter_path=a%2Cb&human=true&master_timeout=999nanos&pretty=true",
       false, true},
      {"Watcher.Stop", [](API& a) { return a.Watcher.Stop(); }, "POST", "/_watcher/_stop", ""},
      {"Watcher.Stop all",
       [](API& a) {
         using E = ferriskclient::fkapi::WatcherStop;
         return a.Watcher.Stop(E::WithMasterTimeout(1s), ROWS_COMMON(E));
       },
       "POST", "/_watcher/_stop", "error_trace=true&filter_path=a%2Cb&human=true&master_timeout=1000ms&pretty=true",
       false, true},
      {"Watcher.Stats", [](API& a) { return a.Watcher.Stats(); }, "GET", "/_watcher/stats", ""},
      {"Watcher.Stats no metrics",
       [](API& a) { return a.Watcher.Stats(ferriskclient::fkapi::WatcherStats::WithMetric()); }, "GET",
       "/_watcher/stats", ""},
      // One empty metric: a trailing slash in the path and an empty value in the query.
      {"Watcher.Stats one empty metric",
       [](API& a) { return a.Watcher.Stats(ferriskclient::fkapi::WatcherStats::WithMetric("")); }, "GET",
       "/_watcher/stats/", "metric="},
      // The metric list goes into the path and into the query.
      {"Watcher.Stats all",
       [](API& a) {
         using E = ferriskclient::fkapi::WatcherStats;
         return a.Watcher.Stats(E::WithMetric("m1", "m2"), E::WithEmitStacktraces(false), ROWS_COMMON(E));
       },
       "GET", "/_watcher/stats/m1,m2",
       "emit_stacktraces=false&error_trace=true&filter_path=a%2Cb&human=true&metric=m1%2Cm2&pretty=true", false, true},
      {"Watcher.UpdateSettings", [](API& a) { return a.Watcher.UpdateSettings(kBody); }, "PUT", "/_watcher/settings",
       "", true},
      {"Watcher.UpdateSettings no body", [](API& a) { return a.Watcher.UpdateSettings(std::nullopt); }, "PUT",
       "/_watcher/settings", ""},
      {"Watcher.UpdateSettings all",
       [](API& a) {
         using E = ferriskclient::fkapi::WatcherUpdateSettings;
         return a.Watcher.UpdateSettings(kBody, E::WithTimeout(2s), E::WithMasterTimeout(1s), ROWS_COMMON(E));
       },
       "PUT", "/_watcher/settings",
       "error_trace=true&filter_path=a%2Cb&human=true&master_timeout=1000ms&pretty=true&timeout=2000ms", true, true},

      // ---- SQL ----
      {"SQL.ClearCursor", [](API& a) { return a.SQL.ClearCursor(kBody); }, "POST", "/_sql/close", "", true},
      {"SQL.ClearCursor filter path only",
       [](API& a) {
         return a.SQL.ClearCursor(kBody, ferriskclient::fkapi::SQLClearCursor::WithFilterPath("x.y", "z"));
       },
       "POST", "/_sql/close", "filter_path=x.y%2Cz", true},
      {"SQL.ClearCursor all",
       [](API& a) {
         using E = ferriskclient::fkapi::SQLClearCursor;
         return a.SQL.ClearCursor(kBody, ROWS_COMMON(E));
       },
       "POST", "/_sql/close", Q, true, true},
      {"SQL.DeleteAsync", [](API& a) { return a.SQL.DeleteAsync("q7"); }, "DELETE", "/_sql/async/delete/q7", ""},
      {"SQL.DeleteAsync empty", [](API& a) { return a.SQL.DeleteAsync(""); }, "DELETE", "/_sql/async/delete/", ""},
      {"SQL.DeleteAsync all",
       [](API& a) {
         using E = ferriskclient::fkapi::SQLDeleteAsync;
         return a.SQL.DeleteAsync("q7", ROWS_COMMON(E));
       },
       "DELETE", "/_sql/async/delete/q7", Q, false, true},
      {"SQL.GetAsync", [](API& a) { return a.SQL.GetAsync("q7"); }, "GET", "/_sql/async/q7", ""},
      {"SQL.GetAsync empty", [](API& a) { return a.SQL.GetAsync(""); }, "GET", "/_sql/async/", ""},
      // Sub-delimiters, ":" and "@" stay in the path; "/" does not.
      {"SQL.GetAsync escaped", [](API& a) { return a.SQL.GetAsync("a:b@c,d*/e"); }, "GET", "/_sql/async/a:b@c,d*%2Fe",
       ""},
      {"SQL.GetAsync all",
       [](API& a) {
         using E = ferriskclient::fkapi::SQLGetAsync;
         return a.SQL.GetAsync("q7", E::WithDelimiter(";"), E::WithFormat("csv"), E::WithKeepAlive(2min),
                               E::WithWaitForCompletionTimeout(1500us), ROWS_COMMON(E));
       },
       "GET", "/_sql/async/q7",
       "delimiter=%3B&error_trace=true&filter_path=a%2Cb&format=csv&human=true&keep_alive=120000ms&pretty=true&"
       "wait_for_completion_timeout=1ms",
       false, true},
      {"SQL.GetAsync negative keep alive",
       [](API& a) { return a.SQL.GetAsync("q7", ferriskclient::fkapi::SQLGetAsync::WithKeepAlive(-1s)); }, "GET",
       "/_sql/async/q7", "keep_alive=-1000000000nanos"},
      {"SQL.GetAsyncStatus", [](API& a) { return a.SQL.GetAsyncStatus("q7"); }, "GET", "/_sql/async/status/q7", ""},
      {"SQL.GetAsyncStatus all",
       [](API& a) {
         using E = ferriskclient::fkapi::SQLGetAsyncStatus;
         return a.SQL.GetAsyncStatus("q7", ROWS_COMMON(E));
       },
       "GET", "/_sql/async/status/q7", Q, false, true},
      {"SQL.Query", [](API& a) { return a.SQL.Query(kBody); }, "POST", "/_sql", "", true},
      {"SQL.Query no body", [](API& a) { return a.SQL.Query(std::nullopt); }, "POST", "/_sql", ""},
      {"SQL.Query all",
       [](API& a) {
         using E = ferriskclient::fkapi::SQLQuery;
         return a.SQL.Query(kBody, E::WithFormat("txt"), ROWS_COMMON(E));
       },
       "POST", "/_sql", "error_trace=true&filter_path=a%2Cb&format=txt&human=true&pretty=true", true, true},
      {"SQL.Translate", [](API& a) { return a.SQL.Translate(kBody); }, "POST", "/_sql/translate", "", true},
      {"SQL.Translate all",
       [](API& a) {
         using E = ferriskclient::fkapi::SQLTranslate;
         return a.SQL.Translate(kBody, ROWS_COMMON(E));
       },
       "POST", "/_sql/translate", Q, true, true},

      // ---- Certificates and feature information ----
      {"SSL.Certificates", [](API& a) { return a.SSL.Certificates(); }, "GET", "/_ssl/certificates", ""},
      {"SSL.Certificates pretty and filter path",
       [](API& a) {
         using E = ferriskclient::fkapi::SSLCertificates;
         return a.SSL.Certificates(E::WithPretty(), E::WithFilterPath("a", "b"));
       },
       "GET", "/_ssl/certificates", "filter_path=a%2Cb&pretty=true"},
      {"SSL.Certificates all",
       [](API& a) {
         using E = ferriskclient::fkapi::SSLCertificates;
         return a.SSL.Certificates(ROWS_COMMON(E));
       },
       "GET", "/_ssl/certificates", Q, false, true},
      {"Norrin.Info", [](API& a) { return a.Norrin.Info(); }, "GET", "/_norrin", ""},
      {"Norrin.Info one empty category",
       [](API& a) { return a.Norrin.Info(ferriskclient::fkapi::NorrinInfo::WithCategories("")); }, "GET", "/_norrin",
       "categories="},
      {"Norrin.Info later categories win",
       [](API& a) {
         using E = ferriskclient::fkapi::NorrinInfo;
         return a.Norrin.Info(E::WithCategories("a"), E::WithCategories("build", "features"));
       },
       "GET", "/_norrin", "categories=build%2Cfeatures"},
      {"Norrin.Info all",
       [](API& a) {
         using E = ferriskclient::fkapi::NorrinInfo;
         return a.Norrin.Info(E::WithAcceptEnterprise(false), E::WithCategories("build"), ROWS_COMMON(E));
       },
       "GET", "/_norrin", "accept_enterprise=false&categories=build&" + Q, false, true},
      {"Norrin.Usage", [](API& a) { return a.Norrin.Usage(); }, "GET", "/_norrin/usage", ""},
      {"Norrin.Usage negative",
       [](API& a) { return a.Norrin.Usage(ferriskclient::fkapi::NorrinUsage::WithMasterTimeout(-2s)); }, "GET",
       "/_norrin/usage", "master_timeout=-2000000000nanos"},
      {"Norrin.Usage all",
       [](API& a) {
         using E = ferriskclient::fkapi::NorrinUsage;
         return a.Norrin.Usage(E::WithMasterTimeout(999us), ROWS_COMMON(E));
       },
       "GET", "/_norrin/usage", "error_trace=true&filter_path=a%2Cb&human=true&master_timeout=999000nanos&pretty=true",
       false, true},

      // ---- Text structure ----
      {"TextStructureFindFieldStructure",
       [](API& a) { return a.TextStructureFindFieldStructure("weblogs", "message"); }, "GET",
       "/_text_structure/find_field_structure", "field=message&index=weblogs"},
      {"TextStructureFindFieldStructure empty index",
       [](API& a) { return a.TextStructureFindFieldStructure("", "message"); }, "GET",
       "/_text_structure/find_field_structure", "field=message"},
      {"TextStructureFindFieldStructure all",
       [](API& a) {
         using E = ferriskclient::fkapi::TextStructureFindFieldStructure;
         return a.TextStructureFindFieldStructure(
             "weblogs", "message", E::WithColumnNames("ts", "level", "msg"), E::WithDelimiter("|"),
             E::WithDocumentsToSample(-5), E::WithQmsCompatibility("v1"), E::WithExplain(false), E::WithField("text"),
             E::WithFormat("delimited"), E::WithGrokPattern("%{WORD}"), E::WithIndex("archive"), E::WithQuote("'"),
             E::WithShouldTrimFields(true), E::WithTimeout(250ms), E::WithTimestampField("ts"),
             E::WithTimestampFormat("ISO8601"), ROWS_COMMON(E));
       },
       "GET", "/_text_structure/find_field_structure",
       "column_names=ts%2Clevel%2Cmsg&delimiter=%7C&documents_to_sample=-5&error_trace=true&explain=false&"
       "field=text&filter_path=a%2Cb&format=delimited&grok_pattern=%25%7BWORD%7D&human=true&index=archive&"
       "pretty=true&qms_compatibility=v1&quote=%27&should_trim_fields=true&timeout=250ms&timestamp_field=ts&"
       "timestamp_format=ISO8601",
       false, true},
      {"TextStructureFindMessageStructure", [](API& a) { return a.TextStructureFindMessageStructure(kBody); }, "POST",
       "/_text_structure/find_message_structure", "", true},
      {"TextStructureFindMessageStructure no body",
       [](API& a) { return a.TextStructureFindMessageStructure(std::nullopt); }, "POST",
       "/_text_structure/find_message_structure", ""},
      {"TextStructureFindMessageStructure all",
       [](API& a) {
         using E = ferriskclient::fkapi::TextStructureFindMessageStructure;
         return a.TextStructureFindMessageStructure(
             kBody, E::WithColumnNames("a"), E::WithDelimiter(","), E::WithQmsCompatibility("v1"), E::WithExplain(true),
             E::WithFormat("x"), E::WithFormat("semi_structured_text"), E::WithGrokPattern("g"), E::WithQuote("q"),
             E::WithShouldTrimFields(false), E::WithTimeout(999ns), E::WithTimestampField("t"),
             E::WithTimestampFormat("f"), ROWS_COMMON(E));
       },
       "POST", "/_text_structure/find_message_structure",
       "column_names=a&delimiter=%2C&error_trace=true&explain=true&filter_path=a%2Cb&format=semi_structured_text&"
       "grok_pattern=g&human=true&pretty=true&qms_compatibility=v1&quote=q&should_trim_fields=false&"
       "timeout=999nanos&timestamp_field=t&timestamp_format=f",
       true, true},
      {"TextStructureFindStructure", [](API& a) { return a.TextStructureFindStructure(kBody); }, "POST",
       "/_text_structure/find_structure", "", true},
      {"TextStructureFindStructure all",
       [](API& a) {
         using E = ferriskclient::fkapi::TextStructureFindStructure;
         return a.TextStructureFindStructure(
             kBody, E::WithCharset("UTF-8"), E::WithColumnNames("a", "b"), E::WithDelimiter(";"),
             E::WithQmsCompatibility("v1"), E::WithExplain(false), E::WithFormat("ndjson"), E::WithGrokPattern("g"),
             E::WithHasHeaderRow(true), E::WithLineMergeSizeLimit(10000), E::WithLinesToSample(0), E::WithQuote("q"),
             E::WithShouldTrimFields(true), E::WithTimeout(1s), E::WithTimestampField("t"), E::WithTimestampFormat("f"),
             ROWS_COMMON(E));
       },
       "POST", "/_text_structure/find_structure",
       "charset=UTF-8&column_names=a%2Cb&delimiter=%3B&error_trace=true&explain=false&filter_path=a%2Cb&"
       "format=ndjson&grok_pattern=g&has_header_row=true&human=true&line_merge_size_limit=10000&lines_to_sample=0&"
       "pretty=true&qms_compatibility=v1&quote=q&should_trim_fields=true&timeout=1000ms&timestamp_field=t&"
       "timestamp_format=f",
       true, true},
      {"TextStructureTestGrokPattern", [](API& a) { return a.TextStructureTestGrokPattern(kBody); }, "POST",
       "/_text_structure/test_grok_pattern", "", true},
      {"TextStructureTestGrokPattern empty compatibility",
       [](API& a) {
         return a.TextStructureTestGrokPattern(
             kBody, ferriskclient::fkapi::TextStructureTestGrokPattern::WithQmsCompatibility(""));
       },
       "POST", "/_text_structure/test_grok_pattern", "", true},
      {"TextStructureTestGrokPattern all",
       [](API& a) {
         using E = ferriskclient::fkapi::TextStructureTestGrokPattern;
         return a.TextStructureTestGrokPattern(kBody, E::WithQmsCompatibility("v1"), ROWS_COMMON(E));
       },
       "POST", "/_text_structure/test_grok_pattern",
       "error_trace=true&filter_path=a%2Cb&human=true&pretty=true&qms_compatibility=v1", true, true},
  };
}

std::vector<Refusal> WatchSqlCertsRefusals() { return {}; }

std::vector<Row> WatchSqlCertsRows() {
  // clang-format off
  return {
      {"Watcher.GetSettings", "WatcherGetSettings", "watcher.get_settings", true, {}},
      {"Watcher.Start", "WatcherStart", "watcher.start", true, {}},
      {"Watcher.Stats", "WatcherStats", "watcher.stats", true, {}},
      {"Watcher.Stop", "WatcherStop", "watcher.stop", true, {}},
      {"Watcher.UpdateSettings", "WatcherUpdateSettings", "watcher.update_settings", true, {{"Body", B}}},
      {"SQL.ClearCursor", "SQLClearCursor", "sql.clear_cursor", true, {{"Body", B}}},
      {"SQL.DeleteAsync", "SQLDeleteAsync", "sql.delete_async", true, {{"DocumentID", S}}},
      {"SQL.GetAsync", "SQLGetAsync", "sql.get_async", true, {{"DocumentID", S}}},
      {"SQL.GetAsyncStatus", "SQLGetAsyncStatus", "sql.get_async_status", true, {{"DocumentID", S}}},
      {"SQL.Query", "SQLQuery", "sql.query", true, {{"Body", B}}},
      {"SQL.Translate", "SQLTranslate", "sql.translate", true, {{"Body", B}}},
      {"SSL.Certificates", "SSLCertificates", "ssl.certificates", true, {}},
      {"Norrin.Info", "NorrinInfo", "norrin.info", true, {}},
      {"Norrin.Usage", "NorrinUsage", "norrin.usage", true, {}},
      {"TextStructureFindFieldStructure", "TextStructureFindFieldStructure", "text_structure.find_field_structure",
       true, {{"Index", S}, {"Field", S}}},
      {"TextStructureFindMessageStructure", "TextStructureFindMessageStructure",
       "text_structure.find_message_structure", true, {{"Body", B}}},
      {"TextStructureFindStructure", "TextStructureFindStructure", "text_structure.find_structure", true,
       {{"Body", B}}},
      {"TextStructureTestGrokPattern", "TextStructureTestGrokPattern", "text_structure.test_grok_pattern", true,
       {{"Body", B}}},
  };
  // clang-format on
}

}  // namespace

ROWS_SUITE(WatchSqlCerts, WatchSqlCertsCases());

TEST(WatchSqlCertsRows, EmptyRequiredPartsSendNothing) {
  for (const auto& r : WatchSqlCertsRefusals()) CheckRefusal(r);
}

TEST(WatchSqlCertsRows, RowsArePresentWithTheirTypesNamesAndArguments) { CheckRows(WatchSqlCertsRows()); }

}  // namespace fkapi_rows
