// The operation executor against a recording server on 127.0.0.1: what goes on the wire, how
// answers and error statuses come back, and what is refused before anything is sent.
#include <gtest/gtest.h>

#include "libs/openapi/client.h"
#include "libs/openapi/testsupport/recorder.h"

namespace {

using openapi::testsupport::Recorder;

// Neither tag holds data. They serve as template arguments that make ContextKey, APIKeyT and
// BasicAuthT distinct types per client, so an entry stored under TagB is not found by a core built
// for TagA.
struct TagA {};
struct TagB {};

// kUpdate names this model for 401 and 404, kGet for 401 alone. Its three members are optional, so
// an error body that lacks some of them can still be decoded.
struct Err401 {
  std::optional<std::string> Error;
  std::optional<std::string> Message;
  std::optional<int32_t> StatusCode;
  static const openapi::RecordDesc& Describe() {
    // The local static is built on the first call and lives until the program ends, so the
    // returned reference stays valid for whoever keeps it.
    static const auto d = openapi::Record<Err401>("Err401", openapi::KeyOrder::Sorted)
                              .Opt(&Err401::Error, "error")
                              .Opt(&Err401::Message, "message")
                              .Opt(&Err401::StatusCode, "statusCode")
                              .Build();
    return d;
  }
};
// Req and Opt decide how a gap is treated: an answer without "name" still decodes but lists it in
// Missing, while an unset Note leaves no key in the body that is sent.
struct Thing {
  std::string Name;
  std::optional<std::string> Note;
  static const openapi::RecordDesc& Describe() {
    static const auto d = openapi::Record<Thing>("Thing", openapi::KeyOrder::Sorted)
                              .Req(&Thing::Name, "name")
                              .Opt(&Thing::Note, "note")
                              .Build();
    return d;
  }
};

// The flag after the path makes the pvn-xsrf header required, and "thingBody" is the name a
// refusal uses when no body was given. A status outside the table, such as 409, comes back as an
// error without a model.
const openapi::Operation kUpdate{
    "Svc.Update", "PUT",       "/s/{spaceId}/things/{thingId}",
    true,         "thingBody", {{401, openapi::DecodeModel<Err401>}, {404, openapi::DecodeModel<Err401>}}};
// With no required header and no body, this operation can be executed from its path values alone,
// which keeps the path, query and credential tests down to the one thing they vary.
const openapi::Operation kGet{"Svc.Get", "GET",   "/s/{spaceId}/things/{thingId}",
                              false,     nullptr, {{401, openapi::DecodeModel<Err401>}}};
// The header is required but there is no body, so the header forms can be tested alone, together
// with the absence of Content-Type.
const openapi::Operation kDelete{"Svc.Delete", "DELETE", "/s/{spaceId}/things/{thingId}", true, nullptr, {}};

// The order of the two members matters: core's initializer reads rec.URL(), and members are
// initialized as declared, so rec has to come first. GoogleTest builds a new fixture for each
// test, so request counts start afresh and a configuration swapped into core does not leak into
// the next test.
struct Fixture : ::testing::Test {
  Recorder rec;
  std::shared_ptr<openapi::ClientCore> core = Make<TagA>(rec.URL());

  // Tag cannot be deduced from the argument, so a caller has to name it, as in Make<TagA>(url).
  template <class Tag>
  static std::shared_ptr<openapi::ClientCore> Make(const std::string& url) {
    auto cfg = std::make_shared<openapi::Configuration>();
    cfg->UserAgent = "orvalis-test/1";
    // The recorder is the single entry, so index 0, used when the context names none, leads to it.
    cfg->Servers = {{url, "", {}}};
    cfg->HTTPClient = quenmartransport::DefaultTransport();
    auto core = std::make_shared<openapi::ClientCore>();
    core->cfg = cfg;
    // This binds the core to one tag: credentials and server choices are looked up in the context
    // under ContextKey<Tag>.
    core->keys = openapi::ReaderFor<Tag>();
    return core;
  }
  // Returns a call that has not been sent. Tests chain the header and body onto it and then call
  // Execute; the path values go in raw, and the executor escapes them.
  template <class T = Thing>
  openapi::Call<T> Update(const std::string& space, const std::string& id,
                          common::Context ctx = common::Context::Background()) {
    return openapi::Call<T>(core, kUpdate, ctx, {{"spaceId", space}, {"thingId", id}});
  }
};

TEST_F(Fixture, SendsMethodPathHeadersAndBody) {
  // Two names are involved: "apiKeys" is the context entry and "apiKeyAuth" the scheme inside its
  // map. The pair holds the key and then its prefix, which are sent as prefix, space, key: "ApiKey
  // k3y".
  auto ctx = common::Context::Background().WithValue(
      openapi::ContextKey<TagA>{"apiKeys"},
      std::map<std::string, openapi::APIKeyT<TagA>>{{"apiKeyAuth", {"k3y", "ApiKey"}}});
  Thing body{"a<b", std::nullopt};
  auto out = Update("team a", "a/b c", ctx).PvnXsrf("true").Body(body).Execute();
  ASSERT_TRUE(out.ok()) << out.Err->Message();
  auto r = rec.Last();
  EXPECT_EQ(r.method, "PUT");
  // The slash inside the id has to become %2F. Left as it is, "a/b c" would split into two
  // segments and address a different path.
  EXPECT_EQ(r.target, "/s/team%20a/things/a%2Fb%20c");
  EXPECT_EQ(r.Header("pvn-xsrf"), "true");  // lower case on the wire
  EXPECT_EQ(r.Header("Content-Type"), "application/json");
  EXPECT_EQ(r.Header("Accept"), "application/json");
  EXPECT_EQ(r.Header("Authorization"), "ApiKey k3y");
  EXPECT_EQ(r.HeaderFold("User-Agent"), "orvalis-test/1");
  EXPECT_EQ(r.body, "{\"name\":\"a\\u003cb\"}\n");
  ASSERT_TRUE(out.Result);
  ASSERT_TRUE(out.Response);
  EXPECT_EQ(out.Response->status_code, 200);
}

TEST_F(Fixture, PathSegmentsKeepOnlyTheirSafeCharacters) {
  struct Case {
    std::string id, want;
  };
  // Values are taken as raw text, so "%" itself becomes %25 and a two-byte UTF-8 letter becomes
  // two escapes. A value that looks like a placeholder has its braces escaped and is not filled in
  // again. Dots are normally kept, yet "." and ".." are escaped because URL handling treats them
  // as steps in the path: "/s/s/things/.." would shrink to "/s/s/". Three dots have no such
  // meaning and stay.
  for (const auto& c : std::vector<Case>{{"x:y=z+1", "x:y=z+1"},
                                         {"$&@-._~", "$&@-._~"},
                                         {"{thingId}", "%7BthingId%7D"},
                                         {"a;b,c?d#e%f", "a%3Bb%2Cc%3Fd%23e%25f"},
                                         {"\xc3\xa9", "%C3%A9"},
                                         {"..", "%2E%2E"},
                                         {".", "%2E"},
                                         {"...", "..."},
                                         {"", ""}}) {
    auto out =
        openapi::Call<openapi::None>(core, kGet, common::Context::Background(), {{"spaceId", "s"}, {"thingId", c.id}})
            .Execute();
    ASSERT_TRUE(out.ok());
    // An empty id is sent and not refused: the target then ends in the slash, "/s/s/things/".
    EXPECT_EQ(rec.Last().target, "/s/s/things/" + c.want) << c.id;
  }
}

TEST_F(Fixture, QueryParameters) {
  // Applies the given setters to a fresh call, sends it and returns the query the server saw.
  // Naming the call type in std::function lets the generic lambdas below be passed in.
  auto get = [&](std::function<openapi::Call<openapi::None>(openapi::Call<openapi::None>)> set) {
    auto call =
        openapi::Call<openapi::None>(core, kGet, common::Context::Background(), {{"spaceId", "s"}, {"thingId", "t"}});
    // EXPECT is needed here because the ASSERT macros return without a value, which does not
    // compile in a lambda that returns a string.
    EXPECT_TRUE(set(call).Execute().ok());
    return rec.Last().Query();
  };
  EXPECT_EQ(get([](auto c) { return c; }), "");
  // This reads the request sent by the line above, so the two have to stay together.
  EXPECT_EQ(rec.Last().target, "/s/s/things/t");  // no "?"
  EXPECT_EQ(get([](auto c) { return c.Query("page", 2).Query("per_page", 50); }), "page=2&per_page=50");
  // A list repeats its key once per element and keeps the element order, "b" before "a". An empty
  // list, on the next line, adds nothing.
  EXPECT_EQ(get([](auto c) { return c.Query("fields", std::vector<std::string>{"b", "a"}); }), "fields=b&fields=a");
  EXPECT_EQ(get([](auto c) { return c.Query("fields", std::vector<std::string>{}); }), "");
  // In a value the brackets are escaped, the space becomes "+" and "&" becomes %26, so the value
  // cannot start a new parameter.
  EXPECT_EQ(get([](auto c) { return c.Query("x", "x[1] y&z"); }), "x=x%5B1%5D+y%26z");
  // The query is ordered by key, not by call: "a" is added last and comes out first, and id
  // precedes type. Brackets that form part of a key stay readable, unlike those in a value.
  EXPECT_EQ(get([](auto c) {
              return c.Query("has_reference", openapi::Param::Map({{"type", "rule"}, {"id", "a b"}})).Query("a", true);
            }),
            "a=true&has_reference[id]=a+b&has_reference[type]=rule");
}

TEST_F(Fixture, RequiredValuesAreRefusedBeforeSending) {
  // Both the header and the body are absent here, and the message names the header, so the header
  // is checked first.
  auto none = Update("s", "t").Execute();
  ASSERT_TRUE(none.Err);
  EXPECT_EQ(none.Err->Message(), "pvnXsrf is required and must be specified");
  // IsGeneric tells the kinds of failure apart: a value the caller left out is not generic,
  // whereas the server lookup failure further down is.
  EXPECT_FALSE(none.Err->IsGeneric());
  EXPECT_FALSE(none.Response);
  auto nobody = Update("s", "t").PvnXsrf("true").Execute();
  EXPECT_EQ(nobody.Err->Message(), "thingBody is required and must be specified");
  EXPECT_EQ(rec.Count(), 0u);
  // A server that cannot be found is reported first.
  auto cfg = std::make_shared<openapi::Configuration>(*core->cfg);
  // The change is made on a copy that then replaces the core's pointer, so the first configuration
  // object keeps its server.
  cfg->Servers.clear();
  core->cfg = cfg;
  auto noserver = Update("s", "t").Execute();
  // The number at the end is the highest valid index, the list size less one: an empty list gives
  // 0 - 1 = -1. The header and body are absent in this call too, which shows that the server is
  // looked up before they are checked.
  EXPECT_EQ(noserver.Err->Message(), "index 0 out of range -1");
  EXPECT_TRUE(noserver.Err->IsGeneric());
  EXPECT_EQ(rec.Count(), 0u);
}

TEST_F(Fixture, XsrfValueForms) {
  struct Case {
    openapi::Param v;
    const char* want;
  };
  // What counts is that a value was given, not what it is: false and nullptr both satisfy the
  // requirement and go out as the texts "false" and "null".
  for (const auto& c :
       std::vector<Case>{{"true", "true"}, {true, "true"}, {false, "false"}, {int64_t(7), "7"}, {nullptr, "null"}}) {
    auto out =
        openapi::Call<openapi::None>(core, kDelete, common::Context::Background(), {{"spaceId", "s"}, {"thingId", "t"}})
            .PvnXsrf(c.v)
            .Execute();
    ASSERT_TRUE(out.ok());
    EXPECT_EQ(rec.Last().Header("pvn-xsrf"), c.want);
    EXPECT_FALSE(rec.Last().HasHeader("Content-Type"));
  }
}

TEST_F(Fixture, AnswersAndErrorStatuses) {
  // The default for missing lets the rows that expect no missing member leave it out.
  struct Case {
    const char* name;
    openapi::testsupport::Reply reply;
    bool ok;
    std::string err;  // error text
    bool model;       // an error model was decoded
    bool result;      // a result was decoded
    std::vector<std::string> missing = {};
  };
  // clang-format off
  std::vector<Case> cases = {
      {"2xx decoded", {200, "OK", "application/json; charset=utf-8", R"({"name":"n","x":1})"}, true, "", false, true},
      // Decoded, with the required member it lacked named for the caller to judge.
      {"2xx without a required member",
       {200, "OK", "application/json", R"({"note":"x","name":null})"},
       true,
       "",
       false,
       true,
       {"name"}},
      {"2xx empty body", {200, "OK", "application/json", ""}, true, "", false, false},
      {"2xx vendor JSON type", {200, "OK", "application/vnd.x+json", R"({"name":"n"})"}, true, "", false, true},
      {"2xx wrong kind", {200, "OK", "application/json", R"({"name":1})"}, false, "cannot unmarshal", false, true},
      {"2xx problem+json", {200, "OK", "application/problem+json", R"({"name":"n"})"}, false, "undefined response type", false, true},
      {"401 with model", {401, "Unauthorized", "Application/JSON", R"({"message":"no","statusCode":401})"}, false, "401 Unauthorized", true, false},
      {"404 empty body still gives a model", {404, "Not Found", "application/json", ""}, false, "404 Not Found", true, false},
      {"401 HTML", {401, "Unauthorized", "text/html", "<html></html>"}, false, "undefined response type", false, false},
      {"409 undeclared", {409, "Conflict", "application/json", R"({"message":"exists"})"}, false, "409 Conflict", false, false},
      {"500", {500, "Internal Server Error", "application/json", "{}"}, false, "500 Internal Server Error", false, false},
  };
  // clang-format on
  for (const auto& c : cases) {
    // The reply has to be set before Execute, since the request is answered while that call runs.
    rec.Answer(c.reply);
    auto out = Update("s", "t").PvnXsrf("true").Body(Thing{"n", {}}).Execute();
    EXPECT_EQ(out.ok(), c.ok) << c.name;
    // ASSERT stops the test here because the next line dereferences Response.
    ASSERT_TRUE(out.Response) << c.name;
    EXPECT_EQ(out.Response->body, c.reply.body) << c.name;  // readable again
    // A result does not mean success. The "wrong kind" and "problem+json" rows fail with Result
    // set, and the empty 2xx body succeeds without one, so a caller has to look at both.
    EXPECT_EQ(out.Result.has_value(), c.result) << c.name;
    // A null for a required member counts as missing: {"note":"x","name":null} succeeds and
    // reports "name".
    EXPECT_EQ(out.Missing, c.missing) << c.name;
    if (!c.ok) {
      // The row holds just a part of the message, so it is searched for and not compared whole.
      EXPECT_NE(out.Err->Message().find(c.err), std::string::npos) << c.name << ": " << out.Err->Message();
      EXPECT_TRUE(out.Err->IsGeneric());
      EXPECT_EQ(out.Err->Body(), c.reply.body) << c.name;
      // A model needs both a decoder for the status and a body type that can be decoded. 409 has
      // no decoder, and the HTML 401 has one but the wrong type; the empty 404 still gives a
      // model.
      EXPECT_EQ(out.Err->ModelAs<Err401>() != nullptr, c.model) << c.name;
    }
  }
  // The table checks that a model exists; this request checks that its members were filled from
  // the body.
  rec.Answer(401, "Unauthorized", R"({"message":"no","statusCode":401})");
  auto out = Update("s", "t").PvnXsrf("true").Body(Thing{"n", {}}).Execute();
  EXPECT_EQ(*out.Err->ModelAs<Err401>()->Message, "no");
}

TEST_F(Fixture, CredentialsFromTheContext) {
  using Keys = std::map<std::string, openapi::APIKeyT<TagA>>;
  // WithValue returns a new context on each call, so the chain has to be kept in a variable; here
  // both kinds of credentials are present together.
  auto both = common::Context::Background()
                  .WithValue(openapi::ContextKey<TagA>{"apiKeys"}, Keys{{"apiKeyAuth", {"k", "ApiKey"}}})
                  .WithValue(openapi::ContextKey<TagA>{"basic"}, openapi::BasicAuthT<TagA>{"user", "pass"});
  struct Case {
    const char* name;
    common::Context ctx;
    std::string want;  // Authorization, "" for none
  };
  // Basic sends the Base64 form of user, colon and password, so empty credentials still send the
  // encoded colon, "Og==". An API key with an empty prefix goes out bare, with no space before it.
  // Both the key's tag and the value's tag have to match: a TagB record stored under a TagA key is
  // passed over without an error.
  std::vector<Case> cases = {
      {"basic wins over an API key", both, "Basic dXNlcjpwYXNz"},
      {"API key with an empty prefix",
       common::Context::Background().WithValue(openapi::ContextKey<TagA>{"apiKeys"}, Keys{{"apiKeyAuth", {"k", ""}}}),
       "k"},
      {"map without the entry",
       common::Context::Background().WithValue(openapi::ContextKey<TagA>{"apiKeys"}, Keys{{"other", {"k", "ApiKey"}}}),
       ""},
      {"another client's key type",
       common::Context::Background().WithValue(openapi::ContextKey<TagB>{"basic"}, openapi::BasicAuthT<TagB>{"u", "p"}),
       ""},
      {"another client's record under this client's key",
       common::Context::Background().WithValue(openapi::ContextKey<TagA>{"basic"}, openapi::BasicAuthT<TagB>{"u", "p"}),
       ""},
      {"empty basic credentials",
       common::Context::Background().WithValue(openapi::ContextKey<TagA>{"basic"}, openapi::BasicAuthT<TagA>{}),
       "Basic Og=="},
  };
  for (const auto& c : cases) {
    auto out = openapi::Call<openapi::None>(core, kGet, c.ctx, {{"spaceId", "s"}, {"thingId", "t"}}).Execute();
    // Absent or unusable credentials do not stop the request; it goes out without an Authorization
    // header.
    ASSERT_TRUE(out.ok()) << c.name;
    EXPECT_EQ(rec.Last().HeaderFold("Authorization"), c.want) << c.name;
  }
  // A child context keeps its parent's entries.
  auto [child, cancel] = common::Context::WithCancel(both);
  // Value gives a null pointer when nothing is found, so a non-null result shows that the lookup
  // went on to the parent.
  EXPECT_NE(child.Value(openapi::ContextKey<TagA>{"basic"}), nullptr);
  cancel();
}

// A key read from a file keeps its line feed: the call fails with the transport's refusal, which
// names the header and not the key, and nothing reaches the server.
TEST_F(Fixture, KeyWithALineBreakIsRefusedUnsent) {
  using Keys = std::map<std::string, openapi::APIKeyT<TagA>>;
  auto ctx = common::Context::Background().WithValue(openapi::ContextKey<TagA>{"apiKeys"},
                                                     Keys{{"apiKeyAuth", {"k3y-secret\n", "ApiKey"}}});
  auto out = openapi::Call<openapi::None>(core, kGet, ctx, {{"spaceId", "s"}, {"thingId", "t"}}).Execute();
  ASSERT_TRUE(out.Err);
  // The whole message is compared, so a key that leaked into it would fail the test. The method is
  // written as "Get", followed by the quoted URL and the reason.
  EXPECT_EQ(out.Err->Message(), "Get \"" + rec.URL() +
                                    "/s/s/things/t\": invalid value for header \"Authorization\": it holds a control "
                                    "character (a line break at its end, as a value read with file() often has, is "
                                    "dropped with trimspace())");
  // Connections are counted here and not requests, which shows that the refusal comes before a
  // connection is even opened.
  EXPECT_EQ(rec.Connections(), 0u);
}

TEST_F(Fixture, ServerSelection) {
  auto cfg = std::make_shared<openapi::Configuration>(*core->cfg);
  // The second server has a variable whose default is "a" and whose permitted values are "a" and
  // "b". Its URL is only computed in this test, not contacted.
  cfg->Servers.push_back({"http://{host}:1", "", {{"host", {"", "a", {"a", "b"}}}}});
  // A list under an operation's name takes the place of the general list for that operation.
  cfg->OperationServers["Svc.Get"] = {{rec.URL() + "/base", "", {}}};
  core->cfg = cfg;
  auto key = [](const char* k) { return openapi::ContextKey<TagA>{k}; };
  auto bg = common::Context::Background();
  // Works out the URL without sending anything, so failures can be read from the returned error.
  auto url = [&](const common::Context& ctx, const char* op) {
    return openapi::ServerURLWithContext(*cfg, core->keys, ctx, op);
  };
  EXPECT_EQ(*url(bg, "Svc.Update"), rec.URL());
  EXPECT_EQ(*url(bg, "Svc.Get"), rec.URL() + "/base");
  EXPECT_EQ(*url(bg.WithValue(key("serverIndex"), 1), "Svc.Update"), "http://a:1");
  // The index has to be an int; the string "1" is not converted. The message contains the type
  // name as GCC's standard library spells it, so the expected text depends on that library.
  EXPECT_EQ(
      url(bg.WithValue(key("serverIndex"), std::string("1")), "Svc.Update").error().message(),
      "Invalid type std::__cxx11::basic_string<char, std::char_traits<char>, std::allocator<char> > should be int");
  // With two servers the highest index is 1, which is the number the message ends with.
  EXPECT_EQ(url(bg.WithValue(key("serverIndex"), 2), "Svc.Update").error().message(), "index 2 out of range 1");
  EXPECT_EQ(*url(bg.WithValue(key("serverIndex"), 1)
                     .WithValue(key("serverVariables"), std::map<std::string, std::string>{{"host", "b"}}),
                 "Svc.Update"),
            "http://b:1");
  // A value outside the permitted list is an error and does not fall back to the default.
  EXPECT_EQ(url(bg.WithValue(key("serverIndex"), 1)
                    .WithValue(key("serverVariables"), std::map<std::string, std::string>{{"host", "c"}}),
                "Svc.Update")
                .error()
                .message(),
            "the variable host in the server URL has invalid value c. Must be [a b]");
  // The index given for the operation wins over the general one: 1 for Svc.Update is used although
  // serverIndex says 0.
  EXPECT_EQ(*url(bg.WithValue(key("serverOperationIndices"), std::map<std::string, int>{{"Svc.Update", 1}})
                     .WithValue(key("serverIndex"), 0),
                 "Svc.Update"),
            "http://a:1");
  // Another client's key type changes nothing.
  EXPECT_EQ(*url(bg.WithValue(openapi::ContextKey<TagB>{"serverIndex"}, 5), "Svc.Update"), rec.URL());
  // The operation's own list is used in the request.
  auto out = openapi::Call<openapi::None>(core, kGet, bg, {{"spaceId", "s"}, {"thingId", "t"}}).Execute();
  ASSERT_TRUE(out.ok());
  // The server's own path is kept in front of the operation's path.
  EXPECT_EQ(rec.Last().target, "/base/s/s/things/t");
}

TEST(Params, Rendering) {
  struct Case {
    double v;
    const char* want;
  };
  // These rows agree with printf's default "%g": 123456 stays plain while 1000000 turns into
  // "1e+06", and 0.0001 stays plain while 0.00001 turns into "1e-05".
  for (const auto& c : std::vector<Case>{{0.1, "0.1"},
                                         {123456, "123456"},
                                         {1000000, "1e+06"},
                                         {0.00001, "1e-05"},
                                         {0.0001, "0.0001"},
                                         {1.5, "1.5"}}) {
    EXPECT_EQ(openapi::FormatParamFloat(c.v), c.want);
  }
  std::map<std::string, std::string> headers;
  // A header takes one value per name here, so each element of the list overwrites the one before
  // and "3" remains.
  openapi::AddToHeader(headers, "h", std::vector<std::string>{"1", "2", "3"});
  EXPECT_EQ(headers["h"], "3");
  std::vector<std::pair<std::string, std::string>> q;
  // With "csv" the list is joined into one pair, where the list given to Query above repeated the
  // key.
  openapi::AddToQuery(q, "k", std::vector<std::string>{"1", "2", "3"}, "csv");
  ASSERT_EQ(q.size(), 1u);
  EXPECT_EQ(q[0].second, "1,2,3");
  // Brackets are restored in keys only: what follows "=" stays escaped. A piece without "=" counts
  // as a key, and the lower-case "%5b" is left as it is.
  EXPECT_EQ(openapi::RestoreKeyBrackets("a%5B%5D=x%5B"), "a[]=x%5B");
  EXPECT_EQ(openapi::RestoreKeyBrackets("&f%5Bk%5D=1"), "&f[k]=1");
  EXPECT_EQ(openapi::RestoreKeyBrackets("a%5b=1"), "a%5b=1");
  EXPECT_EQ(openapi::RestoreKeyBrackets("a%5B%5D"), "a[]");
  // Case and parameters such as charset do not affect the match. "application/problem+json" is not
  // accepted, in line with the executor's "undefined response type" for it.
  EXPECT_TRUE(openapi::IsJSONContentType("Application/JSON"));
  EXPECT_TRUE(openapi::IsJSONContentType("text/json; charset=utf-8"));
  EXPECT_FALSE(openapi::IsJSONContentType("application/problem+json"));
  EXPECT_TRUE(openapi::IsXMLContentType("text/xml; charset=utf-8"));
}

}  // namespace
