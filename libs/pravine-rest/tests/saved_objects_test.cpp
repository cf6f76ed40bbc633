// The saved-object, dashboard, Pipewick pipeline, short-URL and copy calls against the fake Pravine.
#include <gtest/gtest.h>

#include "libs/pravine-rest/client.h"
#include "testing/fakepravine/fakepravine.h"

namespace {

using nlohmann::json;

// Each test gets a new fake with its default options and a client that signs in as admin. The fake
// comes first because the client needs its URL, and so refers into the client.
struct SavedObjects : ::testing::Test {
  fakepravine::Server fake;
  std::shared_ptr<pravinerest::Client> client = pravinerest::NewClient({fake.Url(), "admin", "s3cret", ""}, nullptr);
  pravinerest::pvapi::PravineSavedObjectAPI& so = *client->API->PravineSavedObject;
  const common::Context ctx = common::Context::Background();

  fakepravine::Request Last() const { return fake.Requests().back(); }
  // Checks an error that carries a code: 600 where the client refused the arguments itself,
  // otherwise an HTTP status. A failed ASSERT leaves only this helper, so the calling test goes
  // on.
  static void ExpectCode(const common::Error& e, int code, const std::string& message) {
    auto api = pravinerest::pvapi::AsAPIError(e);
    ASSERT_TRUE(api) << e.message();
    EXPECT_EQ(api->Code, code);
    EXPECT_EQ(e.message(), message);
  }
};

// Two objects and a closing summary, one JSON document per line. An import counts the objects and
// not the summary, so a full success reports 2.
constexpr const char* kExport =
    R"({"type":"index-pattern","id":"logs","attributes":{"title":"logs-*"},"references":[]}
{"type":"dashboard","id":"d1","attributes":{"title":"Overview"},"references":[]}
{"exportedCount":2,"missingRefCount":0,"missingReferences":[]}
)";

TEST_F(SavedObjects, ImportSendsTheFileAsMultipart) {
  struct Case {
    // The empty space and "default" share the path without a prefix. "Default" differs in case and
    // is therefore addressed as a space of its own.
    std::string space, path;
    bool overwrite;
  } cases[] = {
      {"", "/api/saved_objects/_import", false},
      {"default", "/api/saved_objects/_import", true},
      {"Default", "/s/Default/api/saved_objects/_import", false},
      {"a/b", "/s/a%2Fb/api/saved_objects/_import", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.space);
    auto got = so.Import(ctx, kExport, c.overwrite, c.space);
    auto req = Last();
    EXPECT_EQ(req.method, "POST");
    EXPECT_EQ(req.path, c.path);
    EXPECT_EQ(req.query, c.overwrite ? "overwrite=true" : "overwrite=false");
    EXPECT_EQ(req.Header("pvn-xsrf"), "true");
    // rfind with position 0 tests whether the value starts with this text. The boundary after it
    // is left open. The client has to replace its usual JSON content type here, or the server
    // could not split the body into parts.
    EXPECT_EQ(req.Header("Content-Type").rfind("multipart/form-data; boundary=", 0), 0u) << req.Header("Content-Type");
    EXPECT_NE(req.body.find("Content-Disposition: form-data; name=\"file\"; filename=\"file.ndjson\""),
              std::string::npos);
    EXPECT_NE(req.body.find(kExport), std::string::npos);    // the contents unchanged
    if (c.space == "Default" || c.space == "a/b") continue;  // spaces the fake does not know still import
    ASSERT_TRUE(got.ok()) << got.error().message();
  }
  // The first import into the default space created both; the second overwrote them.
  auto again = so.Import(ctx, kExport, false, "");
  ASSERT_TRUE(again.ok());
  // A conflict does not make the call fail: the result is ok and the refusal stands inside the
  // document. Callers have to read "success" as well as the status.
  EXPECT_EQ((*again)["success"], false);
  EXPECT_EQ((*again)["successCount"], 0);
  EXPECT_EQ((*again)["errors"][0]["error"]["type"], "conflict");
  // Errors come in the order of the file, so the second belongs to the dashboard.
  EXPECT_EQ((*again)["errors"][1]["meta"]["title"], "Overview");

  // The imports above left requests behind. They are cleared so that the check for none below
  // speaks of the empty file alone.
  fake.ClearRequests();
  auto empty = so.Import(ctx, "", true, "");
  ASSERT_FALSE(empty.ok());
  ExpectCode(empty.error(), 600, "You must provide data parameters");
  EXPECT_TRUE(fake.Requests().empty());

  // The path given here is only the end of the import's path, and the fault still applies to it.
  fake.AddFault({"POST", "/_import", 1, {}, 503, ""});
  auto failed = so.Import(ctx, kExport, true, "");
  ASSERT_FALSE(failed.ok());
  ExpectCode(failed.error(), 503, "503 Service Unavailable");
}

// Lets a row of the table below name just the parameters it sets. The others stay unset and are
// left out of the query.
pravinerest::pvapi::OptionalFindParameters Params(
    const std::function<void(pravinerest::pvapi::OptionalFindParameters&)>& fill) {
  pravinerest::pvapi::OptionalFindParameters p;
  fill(p);
  return p;
}

TEST_F(SavedObjects, ObjectCalls) {
  // No identifier is given, so the server chooses one, and the steps below use it from the answer.
  auto created = so.Create(ctx, json{{"attributes", {{"title", "t"}}}}, "dashboard", "", false, "team-a");
  ASSERT_TRUE(created.ok()) << created.error().message();
  EXPECT_EQ(Last().path, "/s/team-a/api/saved_objects/dashboard/");  // the identifier is not checked
  EXPECT_EQ(Last().query, "overwrite=false");
  const std::string id = (*created)["id"];

  auto got = so.Get(ctx, "dashboard", id, "team-a");
  ASSERT_TRUE(got.ok() && got->has_value());
  EXPECT_EQ((**got)["attributes"]["title"], "t");
  // A read that finds nothing is a success without a value, as for spaces and roles.
  auto none = so.Get(ctx, "dashboard", "nope", "team-a");
  ASSERT_TRUE(none.ok());
  EXPECT_FALSE(none->has_value());
  // Path values cannot move the request: a missing object, not the status document.
  auto moved = so.Get(ctx, "dashboard", "../../status", "");
  ASSERT_TRUE(moved.ok());
  EXPECT_FALSE(moved->has_value());
  EXPECT_EQ(Last().path, "/api/saved_objects/dashboard/..%2F..%2Fstatus");

  auto updated = so.Update(ctx, json{{"attributes", {{"title", "u"}}}}, "dashboard", id, "team-a");
  ASSERT_TRUE(updated.ok());
  EXPECT_EQ(Last().method, "PUT");
  // The answer carries the new title, and the object keeps its identifier. The searches below
  // therefore still find a single dashboard.
  EXPECT_EQ((*updated)["attributes"]["title"], "u");

  struct Find {
    // No value here becomes a null pointer in the call. The first two rows show that null and a
    // set of parameters with nothing filled in give the same query.
    std::optional<pravinerest::pvapi::OptionalFindParameters> params;
    // Query values use form encoding, so "a b" becomes "a+b", where a path would have "a%20b".
    // Lists are joined with commas, escaped as %2C. A list that is set but empty still sends
    // "fields=", while an unset one sends nothing.
    std::string query;
  } finds[] = {
      {std::nullopt, "type=dashboard"},
      {pravinerest::pvapi::OptionalFindParameters{}, "type=dashboard"},
      {Params([](auto& p) { p.ObjectsPerPage = 5, p.Search = "a b", p.Fields = std::vector<std::string>{}; }),
       "type=dashboard&per_page=5&search=a+b&fields="},
      {Params([](auto& p) {
         p.SortField = "title", p.SearchFields = std::vector<std::string>{"title", "description"};
       }),
       "type=dashboard&sort_field=title&search_fields=title%2Cdescription"},
  };
  for (const auto& f : finds) {
    // The pointer refers into the table, which outlives the call.
    auto found = so.Find(ctx, "dashboard", "team-a", f.params ? &*f.params : nullptr);
    ASSERT_TRUE(found.ok() && found->has_value());
    EXPECT_EQ(Last().path, "/s/team-a/api/saved_objects/_find");
    EXPECT_EQ(Last().query, f.query);
    EXPECT_EQ((**found)["total"], 1);
  }

  auto exported = so.Export(ctx, {}, {{{"type", "dashboard"}, {"id", id}}}, true, "team-a");
  ASSERT_TRUE(exported.ok()) << exported.error().message();
  // With no types given, the body has no member for them. The true in the call turns up as
  // includeReferencesDeep, and excludeExportDetails is sent although the caller did not ask for
  // it.
  EXPECT_EQ(json::parse(Last().body), (json{{"excludeExportDetails", true},
                                            {"includeReferencesDeep", true},
                                            {"objects", {{{"type", "dashboard"}, {"id", id}}}}}));
  // Parsing the whole answer at once works only because it is a single line: one object and, with
  // the details excluded, no summary. An export of several objects would have to be parsed line by
  // line.
  EXPECT_EQ(json::parse(*exported)["id"], id);  // the bytes as answered

  ASSERT_TRUE(so.Delete(ctx, "dashboard", id, "team-a").ok());
  auto twice = so.Delete(ctx, "dashboard", id, "team-a");
  ASSERT_FALSE(twice.ok());
  ExpectCode(twice.error(), 404, "404 Not Found");
  // A successful deletion whose answer is not a JSON object is an error, not a success.
  fake.AddFault({"DELETE", "/x", 1, {}, 200, "[]"});
  auto odd = so.Delete(ctx, "dashboard", "x", "");
  ASSERT_FALSE(odd.ok());
  EXPECT_FALSE(pravinerest::pvapi::AsAPIError(odd.error()));

  struct Refusal {
    // The calls have different result types, so each lambda returns just the error. Taking error()
    // unchecked is valid because each of these calls must fail.
    std::function<common::Error()> call;
    // Compared letter by letter, so a change to the client's wording has to be made here too.
    std::string message;
  } refusals[] = {
      {[&] { return so.Get(ctx, "", "i", "").error(); }, "You must provide the object type"},
      {[&] { return so.Get(ctx, "t", "", "").error(); }, "You must provide the object ID"},
      {[&] { return so.Find(ctx, "", "", nullptr).error(); }, "You must provide the object type"},
      {[&] { return so.Create(ctx, nullptr, "t", "i", false, "").error(); },
       "You must provide one or more dashboard to import"},
      {[&] { return so.Update(ctx, json::object(), "t", "", "").error(); }, "You must provide the ID"},
      {[&] { return so.Delete(ctx, "t", "", "").error(); }, "You must provide the id"},
      {[&] { return client->API->PravineDashboard->Export(ctx, {}, "").error(); },
       "You must provide on or more dashboard ID"},
      {[&] { return client->API->PravinePipewickPipeline->Get(ctx, "").error(); },
       "You must provide pipewick pipline ID"},
      {[&] { return client->API->PravinePipewickPipeline->Delete(ctx, "").error(); },
       "You must provide pipewick pipeline ID"},
      {[&] { return client->API->PravinePipewickPipeline->CreateOrUpdate(ctx, nullptr).error(); },
       "You must provide the pipewick pipeline object"},
      {[&] { return client->API->PravineShortenURL->Create(ctx, nullptr).error(); },
       "You must provide shorten URL object"},
      {[&] { return client->API->PravineSpaces->CopySavedObjects(ctx, nullptr, "").error(); },
       "You must provide parameter to copy existing objects on other user spaces"},
  };
  // Clears the requests of the steps above, so that the final check covers the refusals alone.
  fake.ClearRequests();
  for (const auto& r : refusals) ExpectCode(r.call(), 600, r.message);
  EXPECT_TRUE(fake.Requests().empty());
}

TEST_F(SavedObjects, Dashboards) {
  auto& dash = *client->API->PravineDashboard;
  json data = {{"objects", {{{"type", "dashboard"}, {"id", "d1"}, {"attributes", {{"title", "One"}}}}}}};
  ASSERT_TRUE(dash.Import(ctx, data, {"index-pattern", "search"}, false, "ops").ok());
  EXPECT_EQ(Last().path, "/s/ops/api/pravine/dashboards/import");
  // The excluded types go into one parameter, joined with an escaped comma, and not into one
  // parameter each. The identifiers of the export below are sent the same way.
  EXPECT_EQ(Last().query, "force=false&exclude=index-pattern%2Csearch");
  // Only d1 was imported. Asking for d2 as well does not make the export fail, and d1 is still the
  // first object returned.
  auto exported = dash.Export(ctx, {"d1", "d2"}, "ops");
  ASSERT_TRUE(exported.ok() && exported->has_value());
  EXPECT_EQ(Last().path, "/s/ops/api/pravine/dashboards/export");
  EXPECT_EQ(Last().query, "dashboard=d1%2Cd2");
  EXPECT_EQ((**exported)["objects"][0]["attributes"]["title"], "One");
  // The dashboard exists, so the empty result below can only come from this fault.
  fake.AddFault({"GET", "/dashboards/export", 1, {}, 404, ""});
  auto none = dash.Export(ctx, {"d1"}, "ops");
  ASSERT_TRUE(none.ok());
  EXPECT_FALSE(none->has_value());
}

TEST_F(SavedObjects, PipewickPipelines) {
  auto& pipes = *client->API->PravinePipewickPipeline;
  pravinerest::pvapi::PipewickPipeline p{"main", "ours", "input {} output {}", json{{"pipeline.workers", 2}},
                                         "someone"};
  auto saved = pipes.CreateOrUpdate(ctx, &p);
  ASSERT_TRUE(saved.ok()) << saved.error().message();
  // As with roles, the save is a PUT followed by a GET, which makes the PUT the last request but
  // one.
  auto put = fake.Requests()[fake.Requests().size() - 2];
  EXPECT_EQ(put.method, "PUT");
  // The identifier is sent in the path and is absent from the body compared below.
  EXPECT_EQ(put.path, "/api/pipewick/pipeline/main");
  // The user name is never sent.
  EXPECT_EQ(
      json::parse(put.body),
      (json{{"description", "ours"}, {"pipeline", "input {} output {}"}, {"settings", {{"pipeline.workers", 2}}}}));
  // The record sent said "someone". The answer names the user the client signed in as, so the
  // result comes from the read-back.
  EXPECT_EQ(saved->Username, "admin");
  EXPECT_EQ(saved->Settings, (json{{"pipeline.workers", 2}}));

  auto list = pipes.List(ctx);
  ASSERT_TRUE(list.ok());
  EXPECT_EQ(Last().path, "/api/pipewick/pipelines");
  ASSERT_EQ(list->size(), 1u);
  EXPECT_EQ((*list)[0].ID, "main");

  // Only the read-back is replaced, and the PUT before it succeeds. A pipeline that cannot be read
  // back is an error with code 404, whereas a role in the same position gives an empty result.
  fake.AddFault({"GET", "/api/pipewick/pipeline/main", 1, {}, 404, ""});
  // The same record can be saved again without any repair, since a pipeline keeps its identifier
  // where a role loses its name.
  auto lost = pipes.CreateOrUpdate(ctx, &p);
  ASSERT_FALSE(lost.ok());
  ExpectCode(lost.error(), 404, "Pipewick pipeline main not found");

  // The pipeline is still stored, because the fault above touched only one read.
  ASSERT_TRUE(pipes.Delete(ctx, "main").ok());
  auto none = pipes.Get(ctx, "main");
  ASSERT_TRUE(none.ok());
  EXPECT_FALSE(none->has_value());
  auto twice = pipes.Delete(ctx, "main");
  ASSERT_FALSE(twice.ok());
  ExpectCode(twice.error(), 404, "404 Not Found");
}

TEST_F(SavedObjects, ShortUrl) {
  // The empty slug and the false flag must be left out of the body, which holds just the locator
  // and its parameters.
  pravinerest::pvapi::ShortenURL url{"DISCOVER_APP_LOCATOR", json{{"query", "x"}}, "", false};
  auto made = client->API->PravineShortenURL->Create(ctx, &url);
  ASSERT_TRUE(made.ok()) << made.error().message();
  EXPECT_EQ(Last().path, "/api/short_url");
  EXPECT_EQ(json::parse(Last().body), (json{{"locatorId", "DISCOVER_APP_LOCATOR"}, {"params", {{"query", "x"}}}}));
  EXPECT_FALSE(made->ID.empty());
  // From here on the same record is sent twice. The first call takes the slug "mine", so the
  // second meets a conflict.
  url.Slug = "mine";
  url.HumanReadableSlug = true;
  ASSERT_TRUE(client->API->PravineShortenURL->Create(ctx, &url).ok());
  EXPECT_EQ(json::parse(Last().body)["slug"], "mine");
  EXPECT_EQ(json::parse(Last().body)["humanReadableSlug"], true);
  auto taken = client->API->PravineShortenURL->Create(ctx, &url);
  ASSERT_FALSE(taken.ok());
  ExpectCode(taken.error(), 409, "409 Conflict");
}

TEST_F(SavedObjects, CopyBetweenSpaces) {
  // Puts both spaces straight into the fake, without calls of the client, so that the copy has a
  // source and a target.
  for (const char* s : {"team-a", "team-b"}) fake.PutObject(fakepravine::kSpace, "", s, {{"id", s}, {"name", s}});
  ASSERT_TRUE(so.Create(ctx, json{{"attributes", {{"title", "t"}}}}, "dashboard", "d1", false, "team-a").ok());
  pravinerest::pvapi::PravineSpaceCopySavedObjectParameter params{
      {"default", "team-b"}, false, false, false, {{"dashboard", "d1"}}};
  auto copied = client->API->PravineSpaces->CopySavedObjects(ctx, &params, "team-a");
  ASSERT_TRUE(copied.ok()) << copied.error().message();
  // The source space is in the path, while the targets are listed in the body.
  EXPECT_EQ(Last().path, "/s/team-a/api/spaces/_copy_saved_objects");
  // The three flags are sent although they are false, unlike the empty members of a short URL,
  // which are left out.
  EXPECT_EQ(json::parse(Last().body),
            json::parse(R"({"spaces":["default","team-b"],"includeReferences":false,"overwrite":false,
                                                     "createNewCopies":false,"objects":[{"type":"dashboard","id":"d1"}]})"));
  EXPECT_TRUE(fake.Object(fakepravine::kSavedObject, "team-b", "dashboard/d1"));

  // Copied again without overwrite, team-b reports a conflict; a space that does not exist fails too.
  fake.PutObject(fakepravine::kSpace, "", "team-c", {{"id", "team-c"}, {"name", "c"}});
  params.Spaces = {"team-b", "team-c"};
  auto again = client->API->PravineSpaces->CopySavedObjects(ctx, &params, "team-a");
  ASSERT_FALSE(again.ok());
  // One failing space makes the whole call fail, and the message names that space.
  ExpectCode(again.error(), 500, "Error to process user space team-b");
}

TEST_F(SavedObjects, DroppedConnectionIsATransportError) {
  // The final true drops the connection instead of answering, so the request is recorded with
  // status 0 and the error carries no code.
  fake.AddFault({"POST", "/_import", 1, {}, 0, "", true});
  auto dropped = so.Import(ctx, kExport, false, "");
  ASSERT_FALSE(dropped.ok());
  EXPECT_FALSE(pravinerest::pvapi::AsAPIError(dropped.error())) << dropped.error().message();
  // A single request shows that the client does not send the import again by itself.
  ASSERT_EQ(fake.Requests().size(), 1u);
  EXPECT_EQ(Last().status, 0);
  // The import named no space, which the fake stores under "default".
  EXPECT_TRUE(fake.Ids(fakepravine::kSavedObject, "default").empty());  // nothing was imported
  auto next = so.Import(ctx, kExport, false, "");                       // the fault is used up
  ASSERT_TRUE(next.ok()) << next.error().message();
  EXPECT_EQ((*next)["successCount"], 2);
}

}  // namespace
