// The Pravine REST client against the fake Pravine: headers and credentials, escaping of path
// values, the space prefix, and the space and status calls with their errors.
#include <gtest/gtest.h>

#include <strings.h>

#include <functional>

#include "libs/pravine-rest/client.h"
#include "testing/fakepravine/fakepravine.h"

namespace {

// A JSON object nested `levels` deep: {"a":{"a":...1...}}.
std::string Nested(int levels) {
  std::string s;
  for (int i = 0; i < levels; ++i) s += "{\"a\":";
  // Nested(2) gives {"a":{"a":1}} and Nested(0) the bare 1. The count must not be negative:
  // converted to a string length it would become huge and throw.
  return s + "1" + std::string(levels, '}');
}

// GoogleTest builds a new fixture for each test, so no requests, spaces or roles carry over. The
// order of the members matters: the client needs the fake's URL, and spaces refers into the
// client.
struct PravineRest : ::testing::Test {
  // The user, password, key and version the fake works with. The tests below rely on these values,
  // both for credentials that pass and for the version in the status document.
  fakepravine::Server fake{fakepravine::Options{"admin", "s3cret", "k3y", "8.12.1"}};
  std::shared_ptr<pravinerest::Client> client = pravinerest::NewClient({fake.Url(), "admin", "s3cret", ""}, nullptr);
  pravinerest::pvapi::PravineSpacesAPI& spaces = *client->API->PravineSpaces;
  const common::Context ctx = common::Context::Background();

  // Returns a copy of the newest request. At least one must have been recorded, because back() on
  // an empty list is undefined.
  fakepravine::Request Last() const { return fake.Requests().back(); }
};

// Uses no fixture, since both functions work on the string alone and send nothing.
TEST(PravineRestPaths, EscapingAndSpacePrefix) {
  struct Case {
    // The prefix is "/s/" and the escaped value, so "a b%" becomes "a%20b%25" and then
    // "/s/a%20b%25". The empty value and the exact "default" get no prefix, while "Default" counts
    // as another space. Dots are escaped where they are the whole value, as "." and ".." are path
    // steps; inside a longer value they stay, and the slashes around them are escaped.
    std::string value, escaped, prefix;
  } cases[] = {
      {"", "", ""},
      {"default", "default", ""},
      {"Default", "Default", "/s/Default"},
      {"team-a_1.x~", "team-a_1.x~", "/s/team-a_1.x~"},
      {"a/../../api/x", "a%2F..%2F..%2Fapi%2Fx", "/s/a%2F..%2F..%2Fapi%2Fx"},
      {"x?y#z", "x%3Fy%23z", "/s/x%3Fy%23z"},
      {"..", "%2E%2E", "/s/%2E%2E"},
      {".", "%2E", "/s/%2E"},
      {"a b%", "a%20b%25", "/s/a%20b%25"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(pravinerest::pvapi::EscapePathValue(c.value), c.escaped) << c.value;
    EXPECT_EQ(pravinerest::pvapi::SpacePrefix(c.value), c.prefix) << c.value;
  }
}

TEST_F(PravineRest, HeadersAndCredentials) {
  struct Case {
    std::string name;
    // The first row's URL ends in "///", yet the request path is expected to be plain
    // "/api/status". In the last row a key of blanks still counts as a key: basic credentials are
    // not used in its place, and no header goes out.
    pravinerest::Config cfg;
    std::string authorization;  // expected header; "-" for none
    int status;
  } cases[] = {
      {"basic", {fake.Url() + "///", "admin", "s3cret", ""}, "Basic YWRtaW46czNjcmV0", 200},
      {"api key wins over basic", {fake.Url(), "admin", "s3cret", "  k3y "}, "ApiKey k3y", 200},
      {"empty basic still sent", {fake.Url(), "", "", ""}, "Basic Og==", 401},
      {"blank api key sends nothing", {fake.Url(), "admin", "s3cret", "   "}, "-", 401},
  };
  for (const auto& c : cases) {
    // Clears the last case's request, so that Last() can only return one sent by this case.
    fake.ClearRequests();
    auto cl = pravinerest::NewClient(c.cfg, nullptr);
    auto st = cl->API->PravineStatus->Get(ctx);
    auto req = Last();
    EXPECT_EQ(req.path, "/api/status") << c.name;
    EXPECT_EQ(req.Header("Authorization").empty() ? "-" : req.Header("Authorization"), c.authorization) << c.name;
    // Header names are compared without regard to case, as HTTP treats them. Counting catches a
    // second Authorization header, which the single value from Header() would not show.
    int authorizations = 0;
    for (const auto& header : req.headers) authorizations += strcasecmp(header.first.c_str(), "Authorization") == 0;
    EXPECT_EQ(authorizations, c.authorization == "-" ? 0 : 1) << c.name;
    EXPECT_EQ(req.Header("pvn-xsrf"), "true") << c.name;
    EXPECT_EQ(req.Header("Content-Type"), "application/json") << c.name;
    EXPECT_EQ(req.Header("Accept"), "application/json") << c.name;
    EXPECT_EQ(req.status, c.status) << c.name;
    if (c.status == 200) {
      // Two layers are checked: the call succeeded, and it holds a document. The line below
      // unwraps both with **st.
      ASSERT_TRUE(st.ok() && st->has_value()) << c.name;
      EXPECT_EQ((**st)["version"]["number"], "8.12.1");
    } else {
      ASSERT_FALSE(st.ok()) << c.name;
      // AsAPIError gives a value that tests false when the error carries no status code, so it is
      // checked before Code is read.
      auto api = pravinerest::pvapi::AsAPIError(st.error());
      ASSERT_TRUE(api) << c.name;
      EXPECT_EQ(api->Code, 401);
      EXPECT_EQ(st.error().message(), "401 Unauthorized");
    }
  }
}

// The key's blanks at its ends are trimmed; a line break inside it, which would add a header of
// its own, refuses the request before anything is sent.
TEST_F(PravineRest, KeyWithALineBreakInsideIsRefusedUnsent) {
  auto cl = pravinerest::NewClient({fake.Url(), "", "", "k3y\r\nX-Injected: yes"}, nullptr);
  auto st = cl->API->PravineStatus->Get(ctx);
  ASSERT_FALSE(st.ok());
  // The full text is compared. It names the header but does not hold the key, so the secret stays
  // out of error messages.
  EXPECT_EQ(st.error().message(), "Get \"" + fake.Url() +
                                      "/api/status\": invalid value for header \"Authorization\": it holds a control "
                                      "character (a line break at its end, as a value read with file() often has, is "
                                      "dropped with trimspace())");
  EXPECT_TRUE(fake.Requests().empty());
}

// The steps build on each other in one fake: create, update, read, list, delete, then read and
// delete again. Moving one changes what the later ones find.
TEST_F(PravineRest, SpaceLifecycle) {
  pravinerest::pvapi::PravineSpace s;
  s.ID = "team-a";
  s.Name = "Team A";
  auto created = spaces.Create(ctx, &s);
  ASSERT_TRUE(created.ok()) << created.error().message();
  EXPECT_EQ(Last().method, "POST");
  EXPECT_EQ(Last().path, "/api/spaces/space");
  // Bodies are compared as parsed JSON, so the order of members does not matter. Equality also
  // shows that members left unset, such as the description, are omitted rather than sent empty.
  EXPECT_EQ(nlohmann::json::parse(Last().body), (nlohmann::json{{"id", "team-a"}, {"name", "Team A"}}));
  EXPECT_EQ(created->Initials, "TA");  // filled by Pravine
  EXPECT_FALSE(created->Color.empty());

  // Goes on with the caller's own record and not with the one returned, so the color and initials
  // filled in by the server are not part of the update's body.
  s.Description = "ours";
  s.DisabledFeatures = {"dev_tools"};
  auto updated = spaces.Update(ctx, &s);
  ASSERT_TRUE(updated.ok()) << updated.error().message();
  EXPECT_EQ(Last().method, "PUT");
  EXPECT_EQ(Last().path, "/api/spaces/space/team-a");
  EXPECT_EQ(nlohmann::json::parse(Last().body),
            (nlohmann::json{
                {"id", "team-a"}, {"name", "Team A"}, {"description", "ours"}, {"disabledFeatures", {"dev_tools"}}}));

  auto got = spaces.Get(ctx, "team-a");
  ASSERT_TRUE(got.ok() && got->has_value());
  EXPECT_EQ((*got)->Description, "ours");
  EXPECT_EQ((*got)->DisabledFeatures, std::vector<std::string>{"dev_tools"});

  auto list = spaces.List(ctx);
  ASSERT_TRUE(list.ok());
  // A new fake already holds the default space, so one created space makes two.
  ASSERT_EQ(list->size(), 2u);
  EXPECT_EQ((*list)[0].ID, "default");
  EXPECT_TRUE((*list)[0].Reserved);
  EXPECT_EQ((*list)[1].ID, "team-a");

  ASSERT_TRUE(spaces.Delete(ctx, "team-a").ok());
  EXPECT_EQ(Last().method, "DELETE");
  auto gone = spaces.Get(ctx, "team-a");
  ASSERT_TRUE(gone.ok());
  EXPECT_FALSE(gone->has_value());  // 404 on a read: no space, no error
  // A delete has no empty result to return, so here 404 is an error. A caller to whom an already
  // missing space is fine has to look at the code.
  auto again = spaces.Delete(ctx, "team-a");
  ASSERT_FALSE(again.ok());
  EXPECT_EQ(again.error().message(), "404 Not Found");
  EXPECT_EQ(pravinerest::pvapi::AsAPIError(again.error())->Code, 404);
}

TEST_F(PravineRest, RefusedArgumentsSendNothing) {
  // The ASSERT inside leaves only this lambda, not the test. It keeps api->Code from being read
  // when the error carries no code.
  auto check = [&](const common::Error& e, const std::string& message) {
    auto api = pravinerest::pvapi::AsAPIError(e);
    ASSERT_TRUE(api) << message;
    // HTTP statuses end at 599, so 600 cannot be mistaken for an answer from the server. It marks
    // an argument the client refused itself.
    EXPECT_EQ(api->Code, 600);
    EXPECT_EQ(e.message(), message);
  };
  auto g = spaces.Get(ctx, "");
  ASSERT_FALSE(g.ok());
  check(g.error(), "You must provide pravine space ID");
  auto d = spaces.Delete(ctx, "");
  ASSERT_FALSE(d.ok());
  check(d.error(), "You must provide pravine space ID");
  auto c = spaces.Create(ctx, nullptr);
  ASSERT_FALSE(c.ok());
  check(c.error(), "You must provide pravine space object");
  auto u = spaces.Update(ctx, nullptr);
  ASSERT_FALSE(u.ok());
  check(u.error(), "You must provide pravine space object");
  // Checked once after the four refusals, so a request from any of them would show here.
  EXPECT_TRUE(fake.Requests().empty());
}

TEST_F(PravineRest, PathValuesCannotMoveTheRequest) {
  // Unescaped, the ".." steps would lead out of the spaces path towards the status document. With
  // the slashes escaped the whole value stays one path segment, an identifier the fake does not
  // have.
  auto got = spaces.Get(ctx, "a/../../api/status");
  ASSERT_TRUE(got.ok());
  EXPECT_FALSE(got->has_value());  // a missing space, not the status document
  EXPECT_EQ(Last().path, "/api/spaces/space/a%2F..%2F..%2Fapi%2Fstatus");
  // This value has no slash to escape, so its dots are escaped instead. Left as they are, they
  // could be resolved as a step up before the request is sent.
  auto dots = spaces.Get(ctx, "..");
  ASSERT_TRUE(dots.ok());
  EXPECT_EQ(Last().path, "/api/spaces/space/%2E%2E");
}

TEST_F(PravineRest, BadAnswersAreErrors) {
  struct Case {
    std::string name;
    int status;
    // In the nesting row the deep value stands in the description, which is a string member. The
    // expected error is still the one about depth, so depth is checked before the members' types.
    std::string body;
    std::string message;  // "" for any decoding error
  } cases[] = {
      {"broken JSON", 200, "{\"id\":", ""},
      {"wrong member type", 200, "{\"id\":\"x\",\"name\":7}", ""},
      {"not an object", 200, "[1]", ""},
      {"server error", 500, "", "500 Internal Server Error"},
      {"conflict", 409, "", "409 Conflict"},
      {"nested beyond the limit", 200, R"({"id":"x","name":"x","description":)" + Nested(513) + "}",
       "invalid JSON in Pravine's answer: JSON nested deeper than 512 levels"},
      {"null", 200, "null", "cannot decode Pravine space: expected a JSON object"},
      {"no id", 200, R"({"name":"x"})", "cannot decode Pravine space: the answer holds no \"id\""},
  };
  for (const auto& c : cases) {
    // The 1 makes the fault answer a single request. Each case uses up its own, and the next
    // starts without one.
    fake.AddFault({"GET", "/api/spaces/space/x", 1, {}, c.status, c.body.empty() ? "" : c.body});
    auto got = spaces.Get(ctx, "x");
    ASSERT_FALSE(got.ok()) << c.name;
    // Where no text is expected, the parser's wording is left open. The error must only be one
    // without a status code, since the status itself was 200.
    if (!c.message.empty())
      EXPECT_EQ(got.error().message(), c.message) << c.name;
    else
      EXPECT_FALSE(pravinerest::pvapi::AsAPIError(got.error())) << c.name;
  }
  // The writes read their answers alike.
  fake.AddFault({"PUT", "/api/spaces/space/x", 1, {}, 200, "{}"});
  // The identifier has to be "x", because it forms the path the fault above waits for.
  pravinerest::pvapi::PravineSpace x;
  x.ID = x.Name = "x";
  auto updated = spaces.Update(ctx, &x);
  ASSERT_FALSE(updated.ok());
  EXPECT_EQ(updated.error().message(), "cannot decode Pravine space: the answer holds no \"id\"");
  // A 404 on the status read is no status and no error.
  fake.AddFault({"GET", "/api/status", 1, {}, 404, ""});
  auto st = client->API->PravineStatus->Get(ctx);
  ASSERT_TRUE(st.ok());
  EXPECT_FALSE(st->has_value());
  // The transport's error passes through.
  auto dead = pravinerest::NewClient({"http://127.0.0.1:1", "", "", ""}, nullptr);
  auto none = dead->API->PravineSpaces->List(ctx);
  ASSERT_FALSE(none.ok());
  EXPECT_FALSE(pravinerest::pvapi::AsAPIError(none.error()));
}

// A list answer that is no list, or holds an element without its identifier, is an error: JSON
// null once read as no spaces (no spaces is []), and {} in the list as a blank one.
TEST_F(PravineRest, ListAnswersThatHoldNoList) {
  auto& roles = *client->API->PravineRoles;
  struct Case {
    std::string name, path, body;
    std::function<common::Result<size_t>()> call;
    std::string message;  // "" for success with no elements
  };
  // Reduces a list of spaces or of roles to its length, so both fit the one type of call in the
  // table. The return type is spelled out because the two returns differ, one an error and one a
  // size.
  auto count = [](const auto& r) -> common::Result<size_t> {
    if (!r.ok()) return r.error();
    return r->size();
  };
  const std::vector<Case> cases = {
      {"spaces null", "/api/spaces/space", "null", [&] { return count(spaces.List(ctx)); },
       "cannot decode Pravine spaces: expected a JSON array"},
      {"spaces object", "/api/spaces/space", "{}", [&] { return count(spaces.List(ctx)); },
       "cannot decode Pravine spaces: expected a JSON array"},
      {"space without id", "/api/spaces/space", R"([{"name":"x"}])", [&] { return count(spaces.List(ctx)); },
       "cannot decode Pravine space: the answer holds no \"id\""},
      {"no spaces", "/api/spaces/space", "[]", [&] { return count(spaces.List(ctx)); }, ""},
      {"roles null", "/api/security/role", "null", [&] { return count(roles.List(ctx)); },
       "cannot decode Pravine roles: expected a JSON array"},
      {"role without name", "/api/security/role", "[{}]", [&] { return count(roles.List(ctx)); },
       "cannot decode Pravine role: the answer holds no \"name\""},
      {"no roles", "/api/security/role", "[]", [&] { return count(roles.List(ctx)); }, ""},
  };
  for (const auto& c : cases) {
    fake.AddFault({"GET", c.path, 1, {}, 200, c.body});
    auto got = c.call();
    // An empty list is a success with zero elements, and this branch keeps it apart from null and
    // {}, which must fail.
    if (c.message.empty()) {
      ASSERT_TRUE(got.ok()) << c.name << ": " << got.error().message();
      EXPECT_EQ(*got, 0u) << c.name;
      continue;
    }
    ASSERT_FALSE(got.ok()) << c.name;
    EXPECT_EQ(got.error().message(), c.message) << c.name;
    EXPECT_FALSE(pravinerest::pvapi::AsAPIError(got.error())) << c.name;
  }
}

}  // namespace

namespace {

TEST_F(PravineRest, RoleCalls) {
  auto& roles = *client->API->PravineRoles;
  pravinerest::pvapi::PravineRole role;
  role.Name = "reader";
  // A value is assigned first, because the lines below write through -> and need something behind
  // it.
  role.Ferrisk = pravinerest::pvapi::PravineRoleFerrisk{};
  role.Ferrisk->Cluster = {"monitor"};
  // The members given as {} and nullptr are unset and must be absent from the body checked below.
  // The query is a string that holds JSON, and it is sent as a string, not as an object.
  role.Ferrisk->Indices = {{{}, {"logs-*"}, {"read"}, nullptr, R"({"match_all":{}})"}};
  role.Pravine = {{{}, {{"discover", {"read"}}}, {"default"}}};
  // Travels in the query string as createOnly=true and is not part of the body.
  role.CreateOnly = true;
  auto saved = roles.CreateOrUpdate(ctx, &role);
  ASSERT_TRUE(saved.ok()) << saved.error().message();
  EXPECT_EQ(role.Name, "");  // the caller's record loses its name
  auto puts = fake.Requests();
  // A successful save sends a PUT and then a GET to read the role back, so the PUT is the last
  // request but one. Without this check, size() - 2 could wrap round to a huge index.
  ASSERT_GE(puts.size(), 2u);
  const auto& put = puts[puts.size() - 2];
  EXPECT_EQ(put.method, "PUT");
  EXPECT_EQ(put.path, "/api/security/role/reader");
  EXPECT_EQ(put.query, "createOnly=true");
  EXPECT_EQ(nlohmann::json::parse(put.body),
            nlohmann::json::parse(
                R"({"ferrisk":{"indices":[{"names":["logs-*"],"privileges":["read"],"query":"{\"match_all\":{}}"}],
                                   "cluster":["monitor"]},"pravine":[{"feature":{"discover":["read"]},"spaces":["default"]}]})"));
  ASSERT_TRUE(saved->has_value());
  EXPECT_EQ((*saved)->Name, "reader");
  // The body sent had no such member, so this value shows that the result comes from the read-back
  // and not from the caller's record.
  EXPECT_EQ((*saved)->TransientMetadataEnabled, true);
  EXPECT_EQ((*saved)->Ferrisk->Indices.at(0).Names, std::vector<std::string>{"logs-*"});
  EXPECT_EQ((*saved)->Pravine.at(0).Feature.at("discover"), std::vector<std::string>{"read"});

  // Without CreateOnly: no query at all; with it, an existing role is refused.
  role.Name = "reader";
  role.CreateOnly = false;
  ASSERT_TRUE(roles.CreateOrUpdate(ctx, &role).ok());
  EXPECT_EQ(fake.Requests()[fake.Requests().size() - 2].query, "");
  role.Name = "reader";
  // The role exists from the saves above, so a create-only save must now meet a conflict.
  role.CreateOnly = true;
  auto again = roles.CreateOrUpdate(ctx, &role);
  ASSERT_FALSE(again.ok());
  EXPECT_EQ(pravinerest::pvapi::AsAPIError(again.error())->Code, 409);

  // A save whose read-back finds nothing is no role and no error.
  fake.AddFault({"GET", "/api/security/role/ghost", 1, {}, 404, ""});
  pravinerest::pvapi::PravineRole ghost;
  ghost.Name = "ghost";
  auto none = roles.CreateOrUpdate(ctx, &ghost);
  ASSERT_TRUE(none.ok());
  EXPECT_FALSE(none->has_value());

  auto list = roles.List(ctx);
  ASSERT_TRUE(list.ok());
  // These are reader and ghost: the fault hid ghost's read-back, not its save.
  EXPECT_EQ(list->size(), 2u);
  ASSERT_TRUE(roles.Delete(ctx, "reader").ok());
  auto gone = roles.Get(ctx, "reader");
  ASSERT_TRUE(gone.ok());
  EXPECT_FALSE(gone->has_value());
  // This line and the two below read error() without testing ok() first, which is valid only
  // because the calls must fail.
  EXPECT_EQ(roles.Delete(ctx, "reader").error().message(), "404 Not Found");
  EXPECT_EQ(roles.Get(ctx, "").error().message(), "You must provide pravine role name");
  EXPECT_EQ(roles.CreateOrUpdate(ctx, nullptr).error().message(), "You must provide pravine role object");
}

// Every read refuses nesting beyond the limit before any copy or walk of the value (100,000
// levels in a free-form member once overflowed the stack), and an answer that holds no object
// (JSON null, an object without its identifier) is an error rather than a blank record.
TEST_F(PravineRest, HostileAnswersToEveryRead) {
  const auto& api = *client->API;
  struct Read {
    std::string name, method, path;
    // Reduces each read to success or error, so reads with different record types share one table.
    std::function<common::Status()> call;
    std::string deep;  // a valid answer with one free-form member nested 100,000 levels
  };
  auto status = [](const auto& r) { return r.ok() ? common::Status() : common::Status(r.error()); };
  // Each level adds six characters, five in front and one brace behind, so this text is 600,001
  // characters long.
  const std::string deep = Nested(100000);
  const std::vector<Read> reads = {
      {"role", "GET", "/api/security/role/r", [&] { return status(api.PravineRoles->Get(ctx, "r")); },
       R"({"name":"r","metadata":)" + deep + "}"},
      {"role query", "GET", "/api/security/role/r", [&] { return status(api.PravineRoles->Get(ctx, "r")); },
       R"({"name":"r","ferrisk":{"indices":[{"names":["a"],"privileges":["read"],"query":)" + deep + "}]}}"},
      {"Pipewick pipeline", "GET", "/api/pipewick/pipeline/p",
       [&] { return status(api.PravinePipewickPipeline->Get(ctx, "p")); }, R"({"id":"p","settings":)" + deep + "}"},
      {"monitor", "GET", "/api/synthetics/monitors/m",
       [&] { return status(api.PravineSynthetics->Monitor->Get(ctx, "m", "")); },
       R"({"id":"m","type":"http","params":)" + deep + "}"},
      {"private location", "GET", "/api/synthetics/private_locations/l",
       [&] { return status(api.PravineSynthetics->PrivateLocation->Get(ctx, "l")); },
       R"({"id":"l","tags":)" + deep + "}"},
  };
  for (const auto& r : reads) {
    // Three answers are tried on each read: the deep one, null, and an object with no members. The
    // status is 200 throughout, so the errors have to come from reading the body.
    for (const std::string& body : {r.deep, std::string("null"), std::string("{}")}) {
      // Cut to 40 characters, so a failure does not print the whole deep answer.
      SCOPED_TRACE(r.name + ": " + body.substr(0, 40));
      fake.AddFault({r.method, r.path, 1, {}, 200, body});
      auto st = r.call();
      ASSERT_FALSE(st.ok());
      EXPECT_FALSE(pravinerest::pvapi::AsAPIError(st.error()));
      const std::string& msg = st.error().message();
      // Only two of the three answers have their text checked. For null it is enough that the read
      // fails with an error that carries no status code.
      if (body == r.deep) {
        EXPECT_NE(msg.find("JSON nested deeper than 512 levels"), std::string::npos) << msg;
      } else if (body == "{}") {
        EXPECT_NE(msg.find("the answer holds no"), std::string::npos) << msg;
      }
    }
  }
  // Within the limit the same members are read.
  fake.AddFault({"GET", "/api/security/role/r", 1, {}, 200, R"({"name":"r","metadata":)" + Nested(500) + "}"});
  auto role = api.PravineRoles->Get(ctx, "r");
  ASSERT_TRUE(role.ok()) << role.error().message();
  EXPECT_TRUE((*role)->Metadata.is_object());
}

}  // namespace
