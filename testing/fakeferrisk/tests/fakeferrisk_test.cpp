/*
 * Drives a running fake server over real HTTP with cpp-httplib and checks two views of it: the
 * answers a client gets, and the state and request records the test reads from the Server object
 * itself. The fixture gives each test a fresh server, so indices, faults and credentials do not
 * carry over from one test to the next. Its Do() turns one request into a plain Answer, while
 * tests that need their own timeouts, headers or credentials build a client of their own. The
 * later tests use plain TEST with a server they build themselves, because they set TLS options,
 * time the shutdown or add the control endpoints. Where a fault must hold a request, a helper
 * thread sends it and the test polls a counter until the server has it, before acting on it.
 */
#include "testing/fakeferrisk/fakeferrisk.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <future>
#include <thread>

#include "libs/common/testsupport/certs.h"

namespace fakeferrisk {
namespace {

using namespace std::chrono_literals;

// Flattened copy of one response, so tests can compare fields directly. The defaults stand for
// "nothing arrived": status 0, a null body and ok false, so an expectation of a real status fails
// cleanly when the connection was lost.
struct Answer {
  int status = 0;
  Json body;
  std::string product;
  bool ok = false;  // an HTTP answer arrived at all
};

class FakeTest : public ::testing::Test {
 protected:
  // Sends one request on a new client, so no connection, header or credential is carried from call
  // to call. The body goes out with POST and PUT only; it is ignored for GET and DELETE.
  Answer Do(const std::string& method, const std::string& path, const std::string& body = "") {
    httplib::Client cli(fake.Url());
    // Five seconds bounds the wait for an answer, so a stuck server fails the test instead of
    // blocking it.
    cli.set_read_timeout(5, 0);
    // PUT is the fallback: a method that is not GET, DELETE or POST is sent as PUT, so a new verb
    // needs its own branch here.
    httplib::Result res = method == "GET"      ? cli.Get(path)
                          : method == "DELETE" ? cli.Delete(path)
                          : method == "POST"   ? cli.Post(path, body, "application/json")
                                               : cli.Put(path, body, "application/json");
    Answer a;
    // No answer is a result the fault tests look for, so it is handed back with ok still false and
    // not reported as a failure here.
    if (!res) return a;
    a.ok = true;
    a.status = res->status;
    // With exceptions switched off, a body that is not JSON becomes a discarded value, which
    // compares unequal to the documents the tests expect.
    a.body = Json::parse(res->body, nullptr, false);
    // A header that is absent reads as an empty string, so an empty product means the answer came
    // without it.
    a.product = res->get_header_value("X-Quenmar-Product");
    return a;
  }
  Server fake;
};

// Takes one index through its whole life: created, read under its name, alias and pattern, refused
// a second time, deleted, then missing.
TEST_F(FakeTest, IndexCreateReadDeleteAsARealServer) {
  // The settings use three spellings on purpose: a bare name, a name nested under "index", and a
  // dotted name with a list value. The read below expects all three under the same "index."
  // prefix.
  Json create = {
      {"settings", {{"number_of_shards", 2}, {"index", {{"refresh_interval", "5s"}}}, {"sort.field", {"a", "b"}}}},
      {"mappings",
       {{"dynamic", false},
        {"properties",
         {{"title", {{"type", "text"}}},
          {"o", {{"type", "object"}, {"properties", {{"a", {{"type", "keyword"}}}}}}}}}}},
      {"aliases", {{"current", {{"routing", "1"}}}}}};
  Answer a = Do("PUT", "/logs?wait_for_active_shards=1&master_timeout=30000ms", create.dump());
  // A failed create would make each later read meaningless, so this one aborts the test and prints
  // the server's error.
  ASSERT_EQ(a.status, 200) << a.body.dump();
  EXPECT_EQ(a.product, "Ferrisk");
  EXPECT_EQ(a.body, Json({{"acknowledged", true}, {"shards_acknowledged", true}, {"index", "logs"}}));

  a = Do("GET", "/logs?flat_settings=true");
  ASSERT_EQ(a.status, 200);
  // A reference into a.body, valid only until a is assigned again; the checks that use idx must
  // stay above the next request.
  const Json& idx = a.body["logs"];
  // Stored as strings under "index." keys, with the server's own defaults beside them.
  EXPECT_EQ(idx["settings"]["index.number_of_shards"], "2");
  // Given nested under "index", yet stored under the same flat key as the settings given bare.
  EXPECT_EQ(idx["settings"]["index.refresh_interval"], "5s");
  EXPECT_EQ(idx["settings"]["index.sort.field"], Json({"a", "b"}));
  // Not part of the request: the server filled in this default, and as a string too.
  EXPECT_EQ(idx["settings"]["index.number_of_replicas"], "1");
  EXPECT_TRUE(idx["settings"]["index.uuid"].is_string());
  // Object fields with sub-fields lose "type": "object"; "dynamic" comes back as text.
  EXPECT_EQ(
      idx["mappings"],
      Json::parse(
          R"({"dynamic":"false","properties":{"title":{"type":"text"},"o":{"properties":{"a":{"type":"keyword"}}}}})"));
  // The single "routing" given at creation is answered as two members, one for indexing and one
  // for searching.
  EXPECT_EQ(idx["aliases"], Json::parse(R"({"current":{"index_routing":"1","search_routing":"1"}})"));

  a = Do("GET", "/logs");
  // Without flat_settings the same settings come back as a tree, so the dotted key becomes nested
  // objects.
  EXPECT_EQ(a.body["logs"]["settings"]["index"]["number_of_shards"], "2");
  // An alias or a pattern finds the index under its own name only.
  EXPECT_TRUE(Do("GET", "/current").body.contains("logs"));
  // A pattern that matches nothing is a success with an empty object, unlike a missing concrete
  // name, which is a 404 further down.
  EXPECT_EQ(Do("GET", "/nomatch-*").body, Json::object());

  a = Do("PUT", "/logs", "{}");
  EXPECT_EQ(a.status, 400);
  EXPECT_EQ(a.body["error"]["type"], "resource_already_exists_exception");

  EXPECT_EQ(Do("DELETE", "/logs").status, 200);
  a = Do("GET", "/logs");
  EXPECT_EQ(a.status, 404);
  EXPECT_EQ(a.product, "Ferrisk");
  // The error document repeats the HTTP status in its body, so both are checked.
  EXPECT_EQ(a.body["status"], 404);
  EXPECT_EQ(a.body["error"]["root_cause"][0]["type"], "index_not_found_exception");
  EXPECT_EQ(a.body["error"]["reason"], "no such index [logs]");
  EXPECT_EQ(Do("DELETE", "/logs").status, 404);
  // An encoded "/" stays inside its path segment.
  EXPECT_EQ(Do("GET", "/a%2F_doc").body["error"]["index"], "a/_doc");
}

// Follows one index through partial updates, checking for each kind of member whether an update
// merges, replaces or removes. The steps build on each other, so their order matters.
TEST_F(FakeTest, MappingsMergeSettingsUpdateAndAliases) {
  ASSERT_EQ(Do("PUT", "/books",
               R"({"mappings":{"properties":{"a":{"type":"keyword"}}},"settings":{"refresh_interval":"1s"}})")
                .status,
            200);

  // A put mapping adds fields and keeps the ones it does not name; one copy_to target is kept as a list.
  ASSERT_EQ(Do("PUT", "/books/_mapping", R"({"properties":{"b":{"type":"long","copy_to":"a"}}})").status, 200);
  // Field "a" was named only at creation and must still be here beside the new "b".
  EXPECT_EQ(Do("GET", "/books/_mapping").body["books"]["mappings"]["properties"],
            Json::parse(R"({"a":{"type":"keyword"},"b":{"type":"long","copy_to":["a"]}})"));
  // A template's mappings are answered as put: only an index made of them is parsed.
  const Json tmpl = Json::parse(R"({"dynamic":false,"properties":{"b":{"type":"long","copy_to":"a"}}})");
  // The same copy_to as in the mapping above, written as a plain string, must stay a string here
  // because the template is stored unparsed.
  ASSERT_EQ(Do("PUT", "/_component_template/ct", Json({{"template", {{"mappings", tmpl}}}}).dump()).status, 200);
  EXPECT_EQ(
      Do("GET", "/_component_template/ct").body["component_templates"][0]["component_template"]["template"]["mappings"],
      tmpl);
  // Runtime fields merge one by one, and one given as null is removed; "dynamic" is replaced.
  ASSERT_EQ(
      Do("PUT", "/books/_mapping", R"({"dynamic":"strict","runtime":{"r1":{"type":"long"},"r2":{"type":"keyword"}}})")
          .status,
      200);
  // Of r1 and r2, the null drops r1, r2 is not named and stays, and r3 is added, which leaves r2
  // and r3.
  ASSERT_EQ(Do("PUT", "/books/_mapping", R"({"dynamic":true,"runtime":{"r1":null,"r3":{"type":"long"}}})").status, 200);
  Json m = Do("GET", "/books/_mapping").body["books"]["mappings"];
  EXPECT_EQ(m["runtime"], Json::parse(R"({"r2":{"type":"keyword"},"r3":{"type":"long"}})"));
  // Put as the JSON boolean true, read back as text, and it has replaced the earlier "strict".
  EXPECT_EQ(m["dynamic"], "true");
  ASSERT_EQ(Do("PUT", "/books/_mapping", R"({"runtime":{"r2":null,"r3":null}})").status, 200);
  // Once its last field is removed, the "runtime" member itself disappears; it is not left as an
  // empty object.
  EXPECT_FALSE(Do("GET", "/books/_mapping").body["books"]["mappings"].contains("runtime"));

  // A field's type is fixed once mapped, so the merge refuses the change and names both types in
  // the reason.
  Answer a = Do("PUT", "/books/_mapping", R"({"properties":{"a":{"type":"text"}}})");
  EXPECT_EQ(a.status, 400);
  EXPECT_EQ(a.body["error"]["reason"], "mapper [a] cannot be changed from type [keyword] to [text]");

  // null resets a setting; static settings are refused on an open index.
  ASSERT_EQ(Do("PUT", "/books/_settings", R"({"refresh_interval":null,"number_of_replicas":2})").status, 200);
  Json s = Do("GET", "/books/_settings?flat_settings=true").body["books"]["settings"];
  // The index was created with "1s"; after the null the setting is no longer listed at all, rather
  // than listed as null.
  EXPECT_FALSE(s.contains("index.refresh_interval"));
  EXPECT_EQ(s["index.number_of_replicas"], "2");
  a = Do("PUT", "/books/_settings", R"({"index.number_of_shards":3})");
  EXPECT_EQ(a.status, 400);
  EXPECT_EQ(a.body["error"]["type"], "illegal_argument_exception");

  // An alias keeps its flags as given, a false included; adding it again replaces its definition.
  ASSERT_EQ(Do("PUT", "/books/_aliases/x", R"({"is_write_index":true,"index_routing":"1"})").status, 200);
  // This second put leaves out index_routing, and the read below shows it gone: an alias is
  // replaced, not merged.
  ASSERT_EQ(Do("PUT", "/books/_aliases/x", R"({"is_write_index":true})").status, 200);
  ASSERT_EQ(Do("PUT", "/books/_aliases/y", "{}").status, 200);
  ASSERT_EQ(Do("PUT", "/books/_aliases/z", R"({"is_write_index":false,"is_hidden":false})").status, 200);
  EXPECT_EQ(Do("GET", "/books").body["books"]["aliases"],
            Json::parse(R"({"x":{"is_write_index":true},"y":{},"z":{"is_hidden":false,"is_write_index":false}})"));
  EXPECT_EQ(Do("GET", "/books/_alias/z").body,
            Json::parse(R"({"books":{"aliases":{"z":{"is_hidden":false,"is_write_index":false}}}})"));
  // One request removes three aliases given as a comma-separated list.
  EXPECT_EQ(Do("DELETE", "/books/_aliases/x,y,z").status, 200);
  // With no alias left the member is still present, as an empty object.
  EXPECT_EQ(Do("GET", "/books").body["books"]["aliases"], Json::object());
  a = Do("DELETE", "/books/_aliases/x");
  EXPECT_EQ(a.status, 404);
  EXPECT_EQ(a.body["error"]["type"], "aliases_not_found_exception");
}

// Updates one transform twice and reads it back after each, since the rule differs between
// top-level members (replaced whole) and settings (merged one by one).
TEST_F(FakeTest, TransformUpdateMergesAndNullRemoves) {
  // The adjacent raw literals are joined into a single JSON document. Each member in it is there
  // to be kept, replaced, merged or removed by a later step.
  const std::string put =
      R"({"description":"d","source":{"index":["orders"]},"dest":{"index":"out","pipeline":"p"},)"
      R"("pivot":{"group_by":{"u":{"terms":{"field":"u"}}},"aggs":{"n":{"value_count":{"field":"u"}}}},)"
      R"("retention_policy":{"time":{"field":"ts","max_age":"30d"}},"_meta":{"team":"a"},)"
      R"("settings":{"max_page_search_size":500,"align_checkpoints":false}})";
  ASSERT_EQ(Do("PUT", "/_transform/t", put).status, 200);
  // The return type is deduced as a value, so the caller gets its own Json and not a reference
  // into the temporary Answer that dies with the statement.
  auto stored = [&] { return Do("GET", "/_transform/t").body["transforms"][0]; };

  // What the update leaves out stays, a member it carries is replaced whole, a setting merges.
  ASSERT_EQ(Do("POST", "/_transform/t/_update", R"({"dest":{"index":"out"},"settings":{"docs_per_second":5}})").status,
            200);
  Json t = stored();
  EXPECT_EQ(t["description"], "d");
  // The update's "dest" had no pipeline, so the "p" from creation is gone: members are not merged
  // inside.
  EXPECT_EQ(t["dest"], Json::parse(R"({"index":"out"})"));
  EXPECT_EQ(t["retention_policy"], Json::parse(R"({"time":{"field":"ts","max_age":"30d"}})"));
  // The two settings from creation stay and docs_per_second joins them, giving three.
  EXPECT_EQ(t["settings"],
            Json::parse(R"({"max_page_search_size":500,"align_checkpoints":false,"docs_per_second":5})"));

  // null removes the retention policy and puts a setting back to its default (not listed); a text
  // or an object is emptied with one of its kind, and kept so.
  ASSERT_EQ(Do("POST", "/_transform/t/_update",
               R"({"description":"","retention_policy":null,"_meta":{},"settings":{"max_page_search_size":null}})")
                .status,
            200);
  t = stored();
  EXPECT_FALSE(t.contains("retention_policy"));
  EXPECT_EQ(t["description"], "");
  EXPECT_EQ(t["_meta"], Json::object());
  // Only the setting given as null has left; the other two are untouched by the same update.
  EXPECT_EQ(t["settings"], Json::parse(R"({"align_checkpoints":false,"docs_per_second":5})"));
  // Put as "aggs" and read back under the long name, unchanged by the two updates in between.
  EXPECT_EQ(t["pivot"]["aggregations"], Json::parse(R"({"n":{"value_count":{"field":"u"}}})"));
  // The method is fixed at creation.
  EXPECT_EQ(Do("POST", "/_transform/t/_update", R"({"pivot":{}})").status, 400);
}

// The engine's parsers take null only where they declare it (a setting it resets, a member it
// removes) and refuse it, as any value of another kind, for a text, an object or a switch.
TEST_F(FakeTest, TypedMembersRefuseNullAndOtherKinds) {
  // Put without any settings, which is what lets the last check of this test expect an empty
  // settings object.
  const std::string transform = R"({"source":{"index":"orders"},"dest":{"index":"out"},"pivot":{"group_by":{}}})";
  ASSERT_EQ(Do("PUT", "/_transform/t", transform).status, 200);
  ASSERT_EQ(Do("PUT", "/logs", "").status, 200);
  Answer key = Do("PUT", "/_security/api_key", R"({"name":"k"})");
  ASSERT_EQ(key.status, 200);
  // The server chooses the key's id, so the path can be built only after the key has been created.
  const std::string key_path = "/_security/api_key/" + key.body["id"].get<std::string>();
  // One row is one request with its expected outcome. The reason is matched as a part of the
  // server's text, so a row may give just the bracketed field name when the rest of the wording
  // does not matter.
  struct Case {
    std::string method, path, body;
    std::string type;    // error.type; empty: taken
    std::string reason;  // in error.reason
  } cases[] = {
      {"POST", "/_transform/t/_update", R"({"_meta":null})", "x_content_parse_exception", "[_meta] must be an object"},
      {"POST", "/_transform/t/_update", R"({"description":null})", "x_content_parse_exception",
       "[description] must be a string"},
      {"POST", "/_transform/t/_update", R"({"description":5})", "x_content_parse_exception", "[description]"},
      {"POST", "/_transform/t/_update", R"({"sync":null})", "x_content_parse_exception", "[sync] must be an object"},
      {"POST", "/_transform/t/_update", R"({"frequency":null})", "x_content_parse_exception", "[frequency]"},
      {"POST", "/_transform/t/_update", R"({"source":null})", "x_content_parse_exception", "[source]"},
      {"POST", "/_transform/t/_update", R"({"dest":{"index":"out","pipeline":null}})", "x_content_parse_exception",
       "[pipeline]"},
      {"POST", "/_transform/t/_update", R"({"settings":null})", "x_content_parse_exception", "[settings]"},
      {"POST", "/_transform/t/_update", R"({"settings":{"unattended":"yes"}})", "x_content_parse_exception",
       "[unattended] must be a boolean"},
      {"POST", "/_transform/t/_update", R"({"settings":{"max_page_search_size":1.5}})", "x_content_parse_exception",
       "[max_page_search_size] must be an integer"},
      {"POST", "/_transform/t/_update", R"({"settings":{"bogus":1}})", "x_content_parse_exception",
       "[settings] unknown field [bogus]"},
      {"POST", "/_transform/t/_update", R"({"settings":{"docs_per_second":null,"align_checkpoints":null}})", "", ""},
      {"POST", "/_transform/t/_update", R"({"retention_policy":null})", "", ""},
      {"PUT", "/_transform/t2", R"({"description":null,"source":{"index":"a"},"dest":{"index":"b"},"pivot":{}})",
       "x_content_parse_exception", "[description] must be a string"},
      {"PUT", key_path, R"({"metadata":null})", "parse_exception", "[metadata] must be an object"},
      {"PUT", key_path, R"({"role_descriptors":null})", "parse_exception", "[role_descriptors] must be an object"},
      {"PUT", key_path, R"({"metadata":{},"role_descriptors":{}})", "", ""},
      {"PUT", "/logs/_mapping", R"({"dynamic":null})", "mapper_parsing_exception", "[dynamic]"},
      {"PUT", "/logs/_mapping", R"({"runtime":null})", "mapper_parsing_exception", "[runtime] must be an object"},
      {"PUT", "/logs/_mapping", R"({"dynamic":true,"runtime":{"gone":null}})", "", ""},
      {"PUT", "/logs/_settings", R"({"index.refresh_interval":null})", "", ""},
      {"PUT", "/_cluster/settings", R"({"persistent":{"indices.recovery.max_bytes_per_sec":null}})", "", ""},
  };
  // The rows run in order against the same server and the same transform, index and key, so the
  // rows that are taken must not disturb the state that is checked after the loop.
  for (const auto& c : cases) {
    // Adds the request to each failure message inside the loop, as the line number alone would not
    // tell which row failed.
    SCOPED_TRACE(c.method + " " + c.path + " " + c.body);
    Answer a = Do(c.method, c.path, c.body);
    // A request that was taken has no error object to look into, so its status is the whole check.
    if (c.type.empty()) {
      EXPECT_EQ(a.status, 200) << a.body.dump();
      continue;
    }
    EXPECT_EQ(a.status, 400);
    EXPECT_EQ(a.body["error"]["type"], c.type);
    // A reason that is missing reads as an empty string, in which the search fails, so the row is
    // reported and the body printed.
    EXPECT_NE(a.body["error"].value("reason", "").find(c.reason), std::string::npos) << a.body.dump();
  }
  // What was refused changed nothing.
  Json t = Do("GET", "/_transform/t").body["transforms"][0];
  EXPECT_EQ(t["source"], Json::parse(R"({"index":"orders"})"));
  // The accepted update that set two settings to null leaves nothing listed either, so the object
  // is still as empty as after creation.
  EXPECT_EQ(t["settings"], Json::object());
}

// Table of malformed requests, each with the status and error type expected for it.
TEST_F(FakeTest, BadInputGetsTheServersErrors) {
  // Needed by the rows that read this index with a bad flag or name an alias after it, and by the
  // wrong-method check after the loop.
  ASSERT_EQ(Do("PUT", "/exists", "").status, 200);
  // Several rows try to create "/a" and differ only in what is wrong with them. None may succeed,
  // or a later row could meet an index that already exists. In master_timeout=30 the unit is
  // missing; the first test's 30000ms is accepted.
  struct Case {
    std::string method, path, body;
    int status;
    std::string type;  // error.type
  } cases[] = {
      {"PUT", "/Upper", "", 400, "invalid_index_name_exception"},
      {"PUT", "/a?bogus=1", "", 400, "illegal_argument_exception"},
      {"PUT", "/a?master_timeout=30", "", 400, "parse_exception"},
      {"PUT", "/a", "{broken", 400, "parse_exception"},
      {"PUT", "/a", R"({"mappings":{"properties":{"f":{"type":"nope"}}}})", 400, "mapper_parsing_exception"},
      {"PUT", "/a", R"({"settings":{"number_of_shards":0}})", 400, "illegal_argument_exception"},
      {"GET", "/exists?flat_settings=yes", "", 400, "illegal_argument_exception"},
      {"PUT", "/_component_template/ct", R"({"version":1})", 400, "x_content_parse_exception"},  // no template
      {"PUT", "/exists/_aliases/exists", "", 400, "invalid_alias_name_exception"},
      {"PUT", "/_security/user/u", R"({"password":"secret1"})", 400, "action_request_validation_exception"},
      {"PUT", "/_security/user/u", R"({"roles":["r"]})", 400, "action_request_validation_exception"},
      {"PUT", "/_security/user/u", R"({"roles":["r"],"password":"short"})", 400, "action_request_validation_exception"},
      {"PUT", "/_security/user/u", R"({"roles":["r"],"password_hash":"plain-text"})", 400,
       "illegal_argument_exception"},
  };
  for (const auto& c : cases) {
    Answer a = Do(c.method, c.path, c.body);
    EXPECT_EQ(a.status, c.status) << c.method << " " << c.path << " " << c.body;
    EXPECT_EQ(a.body["error"]["type"], c.type) << c.method << " " << c.path << " " << a.body.dump();
    // The type appears both at the top of the error and in its first root cause, and clients may
    // read either.
    EXPECT_EQ(a.body["error"]["root_cause"][0]["type"], c.type) << c.path;
    EXPECT_EQ(a.body["status"], c.status) << c.path;
  }
  // Unknown endpoints and wrong methods, as the server's router answers them.
  EXPECT_EQ(Do("GET", "/_nothing/here").status, 400);
  EXPECT_EQ(Do("POST", "/_security/user/u/x").status, 400);
  // The path is known here and only the method is wrong, which gives 405; a path that no route
  // knows gives 400.
  EXPECT_EQ(Do("POST", "/exists").status, 405);

  // A serverless server refuses the shard-wait parameter.
  fake.SetBuildFlavor("serverless");
  // The first test sent the same parameter to a server of the default flavor and it was accepted,
  // so the flavor alone decides this.
  EXPECT_EQ(Do("PUT", "/b?wait_for_active_shards=1", "").status, 400);
  // Success without the parameter also shows that the refused request did not create the index.
  EXPECT_EQ(Do("PUT", "/b", "").status, 200);
}

// Goes through a user's life and checks at each read that neither the password nor its hash comes
// back, while the stored object still has it.
TEST_F(FakeTest, UsersNeverShowTheirPassword) {
  Answer a = Do("PUT", "/_security/user/alice", R"({"roles":["viewer"],"password":"s3cret-pw","full_name":"Alice"})");
  ASSERT_EQ(a.status, 200) << a.body.dump();
  EXPECT_EQ(a.body, Json({{"created", true}}));

  a = Do("GET", "/_security/user/alice");
  ASSERT_EQ(a.status, 200);
  // The request gave neither email, metadata nor enabled: they are answered as null, an empty
  // object and true.
  EXPECT_EQ(a.body, Json::parse(R"({"alice":{"username":"alice","roles":["viewer"],"full_name":"Alice","email":null,
                                          "metadata":{},"enabled":true}})"));

  // An update without a password keeps the stored one.
  a = Do("PUT", "/_security/user/alice", R"({"roles":["admin"],"enabled":false})");
  // False tells an update from a creation, though the request is the same kind of PUT.
  EXPECT_EQ(a.body, Json({{"created", false}}));
  // Read from the server object, as the API's answers leave the password out.
  auto stored = fake.Object(kUser, "alice");
  ASSERT_TRUE(stored);
  EXPECT_EQ((*stored)["password"], "s3cret-pw");
  EXPECT_EQ(Do("GET", "/_security/user").body["alice"]["roles"], Json({"admin"}));
  // Replaces the password by a hash, so the next read can search for the hash's prefix in the
  // answer.
  ASSERT_EQ(Do("PUT", "/_security/user/alice/_password", R"({"password_hash":"$2a$10$abcdefghijklmnopqrstuv"})").status,
            200);
  // The update above set enabled to false; this is what makes the final check for true meaningful.
  ASSERT_EQ(Do("PUT", "/_security/user/alice/_enable").status, 200);
  // Asks for an existing and a missing user together: the missing one is left out and the answer
  // is not a 404.
  a = Do("GET", "/_security/user/alice,bob");
  // Searches the whole serialized answer, so a hash under any member name would be found.
  EXPECT_FALSE(a.body.dump().find("$2a$") != std::string::npos);
  EXPECT_FALSE(a.body["alice"].contains("password"));
  EXPECT_FALSE(a.body.contains("bob"));
  EXPECT_EQ(a.body["alice"]["enabled"], true);

  EXPECT_EQ(Do("DELETE", "/_security/user/alice").body, Json({{"found", true}}));
  a = Do("GET", "/_security/user/alice");
  EXPECT_EQ(a.status, 404);
  // A missing user is answered with an empty object, not with the error document that a missing
  // index gets.
  EXPECT_EQ(a.body, Json::object());
  a = Do("DELETE", "/_security/user/alice");
  EXPECT_EQ(a.status, 404);
  EXPECT_EQ(a.body, Json({{"found", false}}));
  EXPECT_EQ(Do("PUT", "/_security/user/alice/_disable").status, 404);
}

// Each fault must hit the requests it matches and then be gone, so most faults here are followed
// by a second request that is served normally.
TEST_F(FakeTest, FaultsApplyToTheirRequestsOnly) {
  // Without a count the fault is spent by one request, which the second GET below shows by getting
  // 200.
  fake.FailNext("GET", "/", 503, R"({"error":"busy"})");
  Answer a = Do("GET", "/");
  EXPECT_EQ(a.status, 503);
  EXPECT_EQ(a.body, Json({{"error", "busy"}}));
  // An injected failure still carries the product header, so a client that checks the header sees
  // the 503 and not a foreign server.
  EXPECT_EQ(a.product, "Ferrisk");
  a = Do("GET", "/");
  EXPECT_EQ(a.status, 200);
  EXPECT_EQ(a.body["cluster_uuid"], fake.ClusterInfo()["cluster_uuid"]);
  EXPECT_EQ(a.body["version"]["number"], "8.17.1");

  // Dropped: the client gets no answer at all, and the next request is served again.
  fake.DropNext("", "/_security/user/*");
  // The empty method in the fault matches any method, so this GET takes it.
  EXPECT_FALSE(Do("GET", "/_security/user/bob").ok);
  // A 404 with an answer shows the request reached the normal handler again.
  EXPECT_EQ(Do("GET", "/_security/user/bob").status, 404);

  // Slow: a client that gives up early sees a timeout; the state is untouched by the wait.
  fake.DelayNext("PUT", "/{index}", 1500ms);
  {
    httplib::Client cli(fake.Url());
    // The second argument is in microseconds: 200000 is 0.2 s, well under the 1.5 s delay.
    cli.set_read_timeout(0, 200000);
    auto t0 = std::chrono::steady_clock::now();
    auto res = cli.Put("/slow", "", "application/json");
    EXPECT_FALSE(res);
    // Finishing before 1400 ms shows the client's own timeout ended the call, not the end of the
    // 1500 ms delay.
    EXPECT_LT(std::chrono::steady_clock::now() - t0, 1400ms);
  }

  // Without the product header, on every answer or on one.
  fake.SetProductHeader(std::nullopt);
  EXPECT_EQ(Do("GET", "/").product, "");
  // Differs from the normal value only in case, and it is sent exactly as set.
  fake.SetProductHeader("ferrisk");
  EXPECT_EQ(Do("GET", "/").product, "ferrisk");
  fake.SetProductHeader("Ferrisk");
  // A fault that sets no status lets the request through to its handler and only removes the
  // header, hence the 200 below.
  Fault f;
  f.path = "/";
  f.product_header = false;
  fake.AddFault(f);
  a = Do("GET", "/");
  EXPECT_EQ(a.status, 200);
  EXPECT_EQ(a.product, "");

  // A standing fault until cleared.
  fake.FailNext("", "*", 500, "", 0);
  // The fault was given an empty body, so it answers with an error document of its own.
  EXPECT_EQ(Do("GET", "/").body["error"]["type"], "fault_injected_exception");
  // A missing index would give 404; the 500 shows that the fault matches any path and was not
  // spent by the request before.
  EXPECT_EQ(Do("GET", "/x").status, 500);
  fake.ClearFaults();
  EXPECT_EQ(Do("GET", "/").status, 200);
}

TEST_F(FakeTest, RecordsEveryRequest) {
  httplib::Client cli(fake.Url());
  // Sent on each request below, to be found again in the records and, for the opaque id, in the
  // answer.
  httplib::Headers h = {{"Authorization", "Basic dTpw"}, {"X-Opaque-Id", "t1"}};
  ASSERT_TRUE(cli.Put("/r1?timeout=1s", h, R"({"settings":{}})", "application/json"));
  auto got = cli.Get("/r1?flat_settings=true", h);
  ASSERT_TRUE(got);
  EXPECT_EQ(got->get_header_value("X-Opaque-Id"), "t1");
  ASSERT_TRUE(cli.Get("/r2", h));
  fake.DropNext("DELETE", "/r1");
  EXPECT_FALSE(cli.Delete("/r1", h));

  // Three answered requests and the dropped DELETE: a request is recorded even when the client
  // gets nothing back.
  EXPECT_EQ(fake.Requests().size(), 4u);
  EXPECT_EQ(fake.Count("GET", "*"), 2u);
  // PUT, GET and DELETE on /r1 make three. Two of them had a query string, which takes no part in
  // matching the path.
  EXPECT_EQ(fake.Count("", "/r1"), 3u);
  auto put = fake.Last("PUT", "/{index}");
  ASSERT_TRUE(put);
  EXPECT_EQ(put->query, "timeout=1s");
  EXPECT_EQ(put->Param("timeout"), "1s");
  // Sent as "Authorization" and looked up in lower case, so the name is matched without regard to
  // case.
  EXPECT_EQ(put->Header("authorization"), "Basic dTpw");
  EXPECT_EQ(put->Header("content-type"), "application/json");
  EXPECT_EQ(put->JsonBody(), Json::parse(R"({"settings":{}})"));
  EXPECT_EQ(put->status, 200);
  EXPECT_EQ(fake.Last("GET", "/r2")->status, 404);
  auto del = fake.Last("DELETE", "*");
  // Zero is the recorded status of a request that was dropped without an answer.
  EXPECT_EQ(del->status, 0);
  EXPECT_TRUE(del->faulted);
  // The drop left the index alone.
  EXPECT_TRUE(fake.Object(kIndex, "r1"));
  fake.ClearRequests();
  EXPECT_TRUE(fake.Requests().empty());
}

// Covers objects that belong to the cluster and not to an index: settings, repositories, lifecycle
// policies and scripts.
TEST_F(FakeTest, ClusterLevelObjects) {
  Answer a = Do("PUT", "/_cluster/settings", R"({"persistent":{"indices":{"recovery":{"max_bytes_per_sec":"50mb"}}}})");
  ASSERT_EQ(a.status, 200) << a.body.dump();
  // Put as nested objects and read back as one dotted key. The scope that was not given still
  // appears, empty.
  EXPECT_EQ(Do("GET", "/_cluster/settings?flat_settings=true").body,
            Json::parse(R"({"persistent":{"indices.recovery.max_bytes_per_sec":"50mb"},"transient":{}})"));
  // An update that names no setting is refused, whether its scopes are absent or empty.
  for (const char* body : {"{}", R"({"persistent":{},"transient":{}})", R"({"transient":{}})"}) {
    Answer none = Do("PUT", "/_cluster/settings", body);
    EXPECT_EQ(none.status, 400) << body;
    EXPECT_EQ(none.body["error"]["reason"], "Validation Failed: 1: no settings to update;") << body;
  }

  // A lifecycle policy needs its repository; repository settings come back as strings.
  std::string policy = R"({"schedule":"0 30 1 * * ?","name":"<snap-{now/d}>","repository":"backups","config":{}})";
  // The repository is not registered yet; the same request succeeds below once it is, so the
  // policy text itself is not the cause.
  EXPECT_EQ(Do("PUT", "/_slm/policy/nightly", policy).status, 400);
  ASSERT_EQ(Do("PUT", "/_snapshot/backups", R"({"type":"fs","settings":{"location":"/tmp/b","compress":true}})").status,
            200);
  EXPECT_EQ(Do("GET", "/_snapshot/backups").body,
            Json::parse(R"({"backups":{"type":"fs","settings":{"location":"/tmp/b","compress":"true"}}})"));
  EXPECT_EQ(Do("GET", "/_snapshot/other").body["error"]["type"], "repository_missing_exception");
  ASSERT_EQ(Do("PUT", "/_slm/policy/nightly", policy).status, 200);
  EXPECT_EQ(Do("GET", "/_slm/policy/nightly").body["nightly"]["policy"], Json::parse(policy));
  // No count of snapshots below 1 is kept.
  for (const char* retention : {R"({"max_count":0})", R"({"min_count":0,"max_count":5})"}) {
    // Works on a fresh copy of the valid policy for each round, so the retention is the only thing
    // that can be refused.
    Json p = Json::parse(policy);
    p["retention"] = Json::parse(retention);
    Answer refused = Do("PUT", "/_slm/policy/nightly", p.dump());
    EXPECT_EQ(refused.status, 400) << retention;
    EXPECT_EQ(refused.body["error"]["type"], "illegal_argument_exception") << retention;
  }
  // The refused updates must leave the stored policy as it was, without any retention.
  EXPECT_EQ(Do("GET", "/_slm/policy/nightly").body["nightly"]["policy"], Json::parse(policy));

  // Params given with a stored script are not kept.
  ASSERT_EQ(Do("PUT", "/_scripts/s1", R"({"script":{"lang":"lullscript","source":"1","params":{"x":2}}})").status, 200);
  EXPECT_EQ(Do("GET", "/_scripts/s1").body,
            Json::parse(R"({"_id":"s1","found":true,"script":{"lang":"lullscript","source":"1"}})"));
  // A missing script is answered with a short "found": false document in place of an error object.
  EXPECT_EQ(Do("GET", "/_scripts/s2").body, Json::parse(R"({"_id":"s2","found":false})"));
  EXPECT_EQ(Do("DELETE", "/_scripts/s2").status, 404);
}

// Shows that a new kind of object or a single endpoint can be added from a test, and is then
// served like the built-in ones.
TEST_F(FakeTest, NewKindsAndRoutesAreRowsOfTheTable) {
  // The last argument is the answer to a PUT. Its null "created" is a slot the server fills in:
  // true for the first PUT of a name, false for the next.
  fake.AddNamedObjectRoutes("/_fake/widget", "widget", {{"acknowledged", true}, {"created", nullptr}});
  // The list names the query parameters the route takes; wait_for_status must be in it for the
  // request below, as the built-in routes refuse parameters they do not know.
  fake.AddRoute({"GET", "/_cluster/health", {"wait_for_status"}, [](Call& c) {
                   return Reply::Of(200, {{"status", "green"}});
                 }});
  EXPECT_EQ(Do("PUT", "/_fake/widget/w1", R"({"size":3})").body, Json({{"acknowledged", true}, {"created", true}}));
  EXPECT_EQ(Do("PUT", "/_fake/widget/w1", R"({"size":4})").body["created"], false);
  EXPECT_EQ(Do("GET", "/_fake/widget/w1").body, Json::parse(R"({"w1":{"size":4}})"));
  EXPECT_EQ(fake.Object("widget", "w1"), Json::parse(R"({"size":4})"));
  EXPECT_EQ(Do("DELETE", "/_fake/widget/w1").status, 200);
  EXPECT_EQ(Do("GET", "/_fake/widget/w1").status, 404);
  EXPECT_EQ(Do("GET", "/_cluster/health?wait_for_status=green").body["status"], "green");

  // State seeded by hand, with members left out, serves as if created through the API.
  fake.PutObject(kIndex, "seeded", {{"mappings", {{"properties", {{"f", {{"type", "long"}}}}}}}});
  // The object was stored without "aliases", which is read as an empty object.
  EXPECT_EQ(Do("GET", "/seeded").body["seeded"]["aliases"], Json::object());
  // Adding to a member that the seeded object never had must work too.
  EXPECT_EQ(Do("PUT", "/seeded/_aliases/s1", "").status, 200);

  // Credentials, once required, are checked on every request.
  fake.RequireBasicAuth("u", "p");
  // Do() sends no credentials, so from here on its requests are refused, and the accepted one
  // needs its own client.
  EXPECT_EQ(Do("GET", "/").status, 401);
  httplib::Client cli(fake.Url());
  cli.set_basic_auth("u", "p");
  auto res = cli.Get("/");
  ASSERT_TRUE(res);
  EXPECT_EQ(res->status, 200);
}

// A self-signed certificate for 127.0.0.1 with its key, as PEM files in a temporary directory.
struct TlsFiles {
  // Writes both files and then releases the OpenSSL objects, which the caller of MakeCert has to
  // free; only the PEM text is needed afterwards.
  TlsFiles() {
    auto kc = common::testsupport::MakeCert("127.0.0.1", nullptr, /*is_ca=*/false, 1);
    cert = dir.Write("cert.pem", kc.cert_pem);
    key = dir.Write("key.pem", kc.key_pem);
    X509_free(kc.cert);
    EVP_PKEY_free(kc.key);
  }
  // Held as a member so the directory lives as long as the paths that point into it.
  common::testsupport::TempDir dir;
  std::string cert, key;
};

TEST(FakeServerTls, ServesHttpsWithTheGivenCertificate) {
  // Declared before the server, so it is destroyed after it and the files outlast the server.
  TlsFiles tls;
  Options o;
  o.cert_file = tls.cert;
  o.key_file = tls.key;
  Server fake(o);
  ASSERT_EQ(fake.Url(), "https://127.0.0.1:" + std::to_string(fake.Port()));
  httplib::SSLClient cli("127.0.0.1", fake.Port());
  // The certificate is self-signed, so it is its own authority: the client can verify it only if
  // given that same file.
  cli.set_ca_cert_path(tls.cert.c_str());
  cli.enable_server_certificate_verification(true);
  auto res = cli.Get("/");
  ASSERT_TRUE(res) << httplib::to_string(res.error());
  EXPECT_EQ(res->status, 200);
  EXPECT_EQ(res->get_header_value("X-Quenmar-Product"), "Ferrisk");
  // Dropping the connection must work over TLS as it does over plain HTTP.
  fake.DropNext("GET", "/");
  EXPECT_FALSE(cli.Get("/"));
}

// Destroys the server while one client sits idle on an open connection and three others wait for
// an answer, each held in a different way.
TEST(FakeServerStop, StopsPromptlyWithIdleAndPendingClients) {
  // On the heap, so the test can destroy it at a chosen moment and time that.
  auto fake = std::make_unique<Server>();
  // Copied out, since the threads still use the address while the server goes away.
  std::string url = fake->Url();
  httplib::Client idle(url);
  idle.set_keep_alive(true);
  ASSERT_TRUE(idle.Get("/"));
  // Far longer than the 3 s allowed below, so a stop that waited for the delay to run out would
  // fail the test.
  fake->DelayNext("GET", "/slow", 20s);
  Fault hang;
  hang.path = "/hung";
  hang.status = 503;
  hang.hang = true;
  fake->AddFault(hang);
  // A group of two, of which only one request is ever sent, so it stays incomplete until the stop.
  fake->GatherNext("GET", "/gathered", 2, 0);
  std::vector<std::thread> pending;
  for (const char* path : {"/slow", "/hung", "/gathered"}) {
    pending.emplace_back([url, path] {
      httplib::Client c(url);
      // Longer than the 20 s delay, so it is the server's stop and not the client's patience that
      // ends the call.
      c.set_read_timeout(30, 0);
      auto r = c.Get(path);
      // A gathered request fails: its 503 may still get out before the connection ends.
      EXPECT_TRUE(!r || (std::string(path) == "/gathered" && r->status == 503)) << path;
    });
  }
  // Waits until the slow request is recorded, the hung one is held and the third is gathering.
  // Stopping earlier could miss them, and the test would pass without trying the hard case.
  while (fake->Count("GET", "/slow") == 0 || fake->Held() == 0 || fake->Gathering() == 0)
    std::this_thread::sleep_for(1ms);
  auto t0 = std::chrono::steady_clock::now();
  fake.reset();
  EXPECT_LT(std::chrono::steady_clock::now() - t0, 3s);
  // The threads must be joined before the vector goes, as destroying a joinable std::thread
  // terminates the program.
  for (auto& t : pending) t.join();
}

}  // namespace
}  // namespace fakeferrisk

namespace fakeferrisk {
namespace {

// The control endpoints reach the state past the required credentials and leave no record.
TEST(FakeControl, ChangesStateBehindTheClientsBack) {
  Server fake;
  // The control endpoints are not part of a plain server; each test that wants them adds them
  // first.
  AddControlRoutes(fake);
  fake.RequireBasicAuth("acc-user", "pw");
  httplib::Client cli(fake.Url());
  auto put =
      cli.Put("/_fake/objects/index/behind", R"({"settings":{"index.number_of_shards":"3"}})", "application/json");
  ASSERT_TRUE(put);
  // 201 is the control endpoint's answer for an object it created; the engine's own PUT of an
  // index answers 200.
  EXPECT_EQ(put->status, 201);
  ASSERT_TRUE(fake.Object(kIndex, "behind"));
  EXPECT_EQ((*fake.Object(kIndex, "behind"))["settings"]["index.number_of_shards"], "3");

  auto list = cli.Get("/_fake/objects/index");
  ASSERT_TRUE(list);
  // The list has only the names of the objects, not their contents.
  EXPECT_EQ(Json::parse(list->body), Json::array({"behind"}));

  // The engine's own API still wants the credentials.
  auto get = cli.Get("/behind");
  ASSERT_TRUE(get);
  EXPECT_EQ(get->status, 401);
  // An empty object lifts the requirement; the control route can be called without credentials, or
  // the test could not get back in.
  auto open = cli.Put("/_fake/authorization", "{}", "application/json");
  ASSERT_TRUE(open);
  get = cli.Get("/behind");
  ASSERT_TRUE(get);
  EXPECT_EQ(get->status, 200);

  // A second credential accepted beside the required one.
  auto two =
      cli.Put("/_fake/authorization", R"({"username":"u","password":"p","also":["APIKey k1"]})", "application/json");
  ASSERT_TRUE(two);
  // "also" holds a complete Authorization header value, so k1 passes and k2, which differs in one
  // character, is refused.
  for (auto [header, want] :
       std::vector<std::pair<std::string, int>>{{"APIKey k1", 200}, {"Basic dTpw", 200}, {"APIKey k2", 401}}) {
    auto r = cli.Get("/behind", httplib::Headers{{"Authorization", header}});
    ASSERT_TRUE(r);
    EXPECT_EQ(r->status, want) << header;
  }
  ASSERT_TRUE(cli.Put("/_fake/authorization", "{}", "application/json"));

  auto reqs = cli.Get("/_fake/requests?method=GET&path=/behind");
  ASSERT_TRUE(reqs);
  Json seen = Json::parse(reqs->body);
  // One request before the credentials were lifted, one after, and three from the loop make five,
  // oldest first.
  ASSERT_EQ(seen.size(), 5u);
  EXPECT_EQ(seen[0]["status"], 401);
  EXPECT_EQ(seen[1]["status"], 200);
  // The control requests above matched this path and were still not counted.
  EXPECT_EQ(fake.Count("", "/_fake/*"), 0u);

  auto del = cli.Delete("/_fake/objects/index/behind");
  ASSERT_TRUE(del);
  EXPECT_EQ(del->status, 200);
  EXPECT_FALSE(fake.Object(kIndex, "behind"));
  del = cli.Delete("/_fake/objects/index/behind");
  ASSERT_TRUE(del);
  EXPECT_EQ(del->status, 404);
}

// Faults put through the control endpoint: before the handler (nothing stored), after it (stored,
// its answer lost), spent after `times`, standing until cleared, held for a while first.
TEST(FakeControl, FaultsBeforeAndAfterTheHandler) {
  // One request and the status its client must see; the steps run in order on one server.
  struct Step {
    std::string method, path;
    int status;
  };
  // A fault and the requests that show its effect. For "after", the first PUT gets 503 but is
  // carried out, so the GET finds the index and the second PUT gets 400 because it exists. For
  // "twice", the PUT and one GET use up the fault, and the next GET gets 404 as nothing was
  // stored.
  struct Case {
    std::string name, fault;
    std::vector<Step> steps;
    bool stored;                        // the index "i" exists at the end
    Json first = {};                    // the first answer's body; null: the server-like error document
    std::chrono::milliseconds late{0};  // the first answer comes no sooner
  } cases[] = {
      {"before",
       R"({"method":"PUT","path":"/{x}","status":500})",
       {{"PUT", "/i", 500}, {"GET", "/i", 404}, {"PUT", "/i", 200}},
       true},
      {"before, the method elsewhere", R"({"method":"POST","path":"/i","status":500})", {{"PUT", "/i", 200}}, true},
      {"after",
       R"({"method":"PUT","path":"/i","status":503,"after":true})",
       {{"PUT", "/i", 503}, {"GET", "/i", 200}, {"PUT", "/i", 400}},
       true},
      {"twice, any request",
       R"({"status":500,"times":2})",
       {{"PUT", "/i", 500}, {"GET", "/i", 500}, {"GET", "/i", 404}},
       false},
      {"after, until cleared, own body",
       R"({"path":"/i","status":502,"times":0,"after":true,"body":"{\"lost\":true}"})",
       {{"PUT", "/i", 502}, {"DELETE", "/i", 502}, {"DELETE", "/_fake/faults", 200}, {"GET", "/i", 404}},
       false,
       {{"lost", true}}},
      // "delay_ms" holds the request before the server goes on: alone, its own answer comes late.
      {"delayed",
       R"({"method":"PUT","path":"/i","delay_ms":300})",
       {{"PUT", "/i", 200}, {"GET", "/i", 200}},
       true,
       {},
       300ms},
      {"delayed, then before",
       R"({"path":"/i","delay_ms":300,"status":503})",
       {{"PUT", "/i", 503}, {"GET", "/i", 404}},
       false,
       {},
       300ms},
      {"delayed, then after",
       R"({"path":"/i","delay_ms":300,"status":503,"after":true})",
       {{"PUT", "/i", 503}, {"GET", "/i", 200}},
       true,
       {},
       300ms},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A new server for each case, because leftover faults or an index "i" from the case before
    // would change the statuses.
    Server fake;
    AddControlRoutes(fake);
    httplib::Client cli(fake.Url());
    auto put = cli.Put("/_fake/faults", c.fault, "application/json");
    ASSERT_TRUE(put);
    ASSERT_EQ(put->status, 200) << put->body;
    for (size_t i = 0; i < c.steps.size(); ++i) {
      const Step& st = c.steps[i];
      // Taken just before sending, so the time measured includes the whole delay.
      const auto sent = std::chrono::steady_clock::now();
      auto r = st.method == "GET" ? cli.Get(st.path) : st.method == "DELETE" ? cli.Delete(st.path) : cli.Put(st.path);
      ASSERT_TRUE(r);
      EXPECT_EQ(r->status, st.status) << i << ": " << st.method << " " << st.path << " " << r->body;
      // The first request is the one aimed at the fault, so the body, the delay and the record are
      // checked for it alone.
      if (i != 0) continue;
      EXPECT_GE(std::chrono::steady_clock::now() - sent, c.late);
      Json body = Json::parse(r->body, nullptr, false);
      if (c.first.is_null()) {
        // In two cases the first answer is a 200, where there is no error document to look at.
        if (st.status >= 500) {
          EXPECT_EQ(body["error"]["type"], "fault_injected_exception");
        }
      } else {
        EXPECT_EQ(body, c.first);
      }
      auto rec = fake.Last(st.method, st.path);
      ASSERT_TRUE(rec);
      EXPECT_EQ(rec->status, st.status);
      // A delay alone also counts as a fault: the "delayed" case is answered 200 and still marked.
      // The case whose fault names another method has a 200 and no delay, so it must not be
      // marked.
      EXPECT_EQ(rec->faulted, st.status >= 500 || c.late.count() > 0);
    }
    EXPECT_EQ(fake.Object(kIndex, "i").has_value(), c.stored);
  }

  Server fake;
  AddControlRoutes(fake);
  httplib::Client cli(fake.Url());
  // Each document breaks one rule: no effect given, a number as text, a negative or fractional
  // count, a switch that is not a boolean, gather_ms without gather, or no object at all.
  for (const char* bad :
       {R"({"path":"/i"})", R"({"status":"500"})", R"({"status":500,"times":-1})", R"({"status":500,"after":"yes"})",
        R"({"status":500,"hang":1})", R"({"delay_ms":-1})", R"({"delay_ms":"10"})", R"({"status":500,"delay_ms":1.5})",
        R"({"gather":0})", R"({"gather":"3"})", R"({"gather_ms":100})", R"({"gather":2,"gather_ms":-1})", "[]"}) {
    auto r = cli.Put("/_fake/faults", bad, "application/json");
    ASSERT_TRUE(r);
    EXPECT_EQ(r->status, 400) << bad;
  }
  // Had one of the refused faults been kept, this request would meet it.
  EXPECT_EQ(cli.Put("/i")->status, 200);
}

// A slow server: the index is made at once and answered late, with the server's own answer; a
// client that gave up meanwhile gets nothing, and the fake goes on serving.
TEST(FakeControl, AnswerLateCarriesOutFirst) {
  Server fake;
  fake.AnswerLate("PUT", "/{x}", 1s, 2);
  {
    httplib::Client gone(fake.Url());
    // 100 ms, against an answer that is held back for 1 s, so the client is sure to give up first.
    gone.set_read_timeout(0, 100000);
    EXPECT_FALSE(gone.Put("/i"));
  }
  // Looked up straight after the client gave up, when the answer is still being held back.
  EXPECT_TRUE(fake.Object(kIndex, "i")) << "made before the answer";
  httplib::Client cli(fake.Url());
  cli.set_read_timeout(30, 0);
  auto late = cli.Put("/j");
  ASSERT_TRUE(late);
  EXPECT_EQ(late->status, 200);
  // The body names the index, so what arrives late is the handler's real answer and not a fault
  // document.
  EXPECT_EQ(Json::parse(late->body)["index"], "j");
}

// A hang holds its request unanswered and not carried out, while others are served, until the
// faults are cleared; then the fault answers.
TEST(FakeControl, HangHoldsTheRequestUntilTheFaultsAreCleared) {
  Server fake;
  AddControlRoutes(fake);
  httplib::Client cli(fake.Url());
  // Asks through the control endpoint, which must itself still be served while another request
  // hangs.
  auto held = [&] { return Json::parse(cli.Get("/_fake/faults")->body); };
  ASSERT_EQ(cli.Put("/_fake/faults", R"({"method":"PUT","path":"/{x}","status":503,"hang":true})", "application/json")
                ->status,
            200);
  EXPECT_EQ(held(), Json({{"held", 0}, {"gathering", 0}}));
  // Tells three outcomes apart after the join: -1 if the thread never set it, 0 for no answer,
  // otherwise the status received.
  int status = -1;
  std::thread client([&, url = fake.Url()] {
    httplib::Client c(url);
    c.set_read_timeout(30, 0);
    auto r = c.Put("/i");
    status = r ? r->status : 0;
  });
  // The request is sent from another thread, so the test polls for its arrival. 5000 rounds of at
  // least 1 ms give it 5 s or more before the check below fails.
  for (int i = 0; i < 5000 && held()["held"] != 1; ++i) std::this_thread::sleep_for(1ms);
  EXPECT_EQ(held(), Json({{"held", 1}, {"gathering", 0}}));
  // A pending request is recorded as -1, which differs from the 0 of a dropped one.
  EXPECT_EQ(fake.Last("PUT", "/i")->status, -1) << "pending";
  EXPECT_EQ(cli.Put("/j")->status, 200) << "the fault was spent on the held request";
  EXPECT_FALSE(fake.Object(kIndex, "i"));

  EXPECT_EQ(cli.Delete("/_fake/faults")->status, 200);
  // Only after the join may the test read status, which the thread writes without a lock.
  client.join();
  EXPECT_EQ(status, 503);
  EXPECT_EQ(held(), Json({{"held", 0}, {"gathering", 0}}));
  // Releasing the held request answers it but does not carry it out.
  EXPECT_FALSE(fake.Object(kIndex, "i"));
}

// A gather holds each request, not carried out, until its group is complete, then serves the whole
// group; once its times are spent, requests are served at once. A request alone past the deadline, or
// waiting when the faults are cleared, is answered 503 and not carried out.
TEST(FakeControl, GatherServesGroupsAndFailsStragglers) {
  Server fake;
  AddControlRoutes(fake);
  httplib::Client cli(fake.Url());
  // Returns nothing because ASSERT_TRUE leaves only the lambda; the test itself goes on after a
  // failure in here.
  auto fault = [&](const char* json) {
    auto r = cli.Put("/_fake/faults", json, "application/json");
    ASSERT_TRUE(r);
    EXPECT_EQ(r->status, 200) << r->body;
  };
  // A PUT on a thread of its own: the status answered.
  auto put = [url = fake.Url()](const std::string& name) {
    // The async policy starts the thread at once. A deferred call would send nothing until get(),
    // and the group would never gather.
    return std::async(std::launch::async, [url, name] {
      httplib::Client c(url);
      c.set_read_timeout(30, 0);
      auto r = c.Put("/" + name);
      return r ? r->status : 0;
    });
  };
  // Polls for the wanted count and returns the last one seen, so a timeout shows up in the
  // caller's assertion with the real number.
  auto gathering = [&](size_t n) {
    for (int i = 0; i < 5000 && fake.Gathering() != n; ++i) std::this_thread::sleep_for(1ms);
    return fake.Gathering();
  };

  // "times" counts requests, not groups: three requests use up a count of 3, which is one complete
  // group, so "d" is served at once.
  fault(R"({"method":"PUT","path":"/{x}","gather":3,"times":3})");
  auto a = put("a"), b = put("b");
  // Both must be waiting before the next checks, or "a" might be missing just because its request
  // had not arrived.
  ASSERT_EQ(gathering(2), 2u);
  EXPECT_EQ(cli.Get("/")->status, 200) << "others are served meanwhile";
  EXPECT_FALSE(fake.Object(kIndex, "a")) << "not carried out while its group gathers";
  // The third member completes the group, which releases all three.
  auto c = put("c");
  for (auto* f : {&a, &b, &c}) EXPECT_EQ(f->get(), 200);
  for (const char* name : {"a", "b", "c"}) EXPECT_TRUE(fake.Object(kIndex, name)) << name;
  EXPECT_EQ(cli.Put("/d")->status, 200) << "the gather's times are spent";

  fault(R"({"method":"PUT","path":"/{x}","gather":2,"gather_ms":200})");
  const auto sent = std::chrono::steady_clock::now();
  // Sent from the test's own thread, which is possible because the 200 ms deadline ends the wait
  // without a second request.
  auto alone = cli.Put("/e");
  ASSERT_TRUE(alone);
  EXPECT_EQ(alone->status, 503);
  EXPECT_GE(std::chrono::steady_clock::now() - sent, 200ms);
  EXPECT_EQ(Json::parse(alone->body)["error"]["type"], "fault_injected_exception");
  EXPECT_FALSE(fake.Object(kIndex, "e"));
  EXPECT_EQ(fake.Last("PUT", "/e")->status, 503);

  // A standing gather without a deadline of its own, so only clearing the faults can release the
  // request quickly.
  fault(R"({"method":"PUT","path":"/{x}","gather":2,"times":0})");
  auto f = put("f");
  // Clearing before the request has arrived would leave nothing to release, so its arrival is
  // awaited first.
  ASSERT_EQ(gathering(1), 1u);
  EXPECT_EQ(Json::parse(cli.Get("/_fake/faults")->body), Json({{"held", 0}, {"gathering", 1}}));
  EXPECT_EQ(cli.Delete("/_fake/faults")->status, 200);
  ASSERT_EQ(f.wait_for(10s), std::future_status::ready) << "released by the clearing, not its 20 s deadline";
  EXPECT_EQ(f.get(), 503);
  EXPECT_FALSE(fake.Object(kIndex, "f"));
  // The released request must leave the count as well, or later waits on it would be wrong.
  EXPECT_EQ(fake.Gathering(), 0u);
}

}  // namespace
}  // namespace fakeferrisk
