/*
 * Checks header, URL and escaping helpers purely on strings, with no network. Headers are followed
 * through adding, replacing and deleting, and URLs are parsed and then rendered back in several
 * forms. Error texts are compared whole, so a change of wording fails too.
 */
#include <gtest/gtest.h>

#include "libs/quenmar-transport/http.h"

namespace qt = quenmartransport;

TEST(Header, CanonicalMultiValuedOrdered) {
  EXPECT_EQ(qt::CanonicalHeaderKey("content-type"), "Content-Type");
  EXPECT_EQ(qt::CanonicalHeaderKey("x-QUENMAR-client-meta"), "X-Quenmar-Client-Meta");
  // A space is not allowed in a header name, so the key comes back unchanged instead of
  // capitalised.
  EXPECT_EQ(qt::CanonicalHeaderKey("bad key"), "bad key");
  qt::Header h;
  h.Add("b-key", "1");
  h.Add("A-KEY", "x");
  h.Add("B-Key", "2");
  EXPECT_EQ(h.Values("b-KEY"), (std::vector<std::string>{"1", "2"}));
  // B-Key was added first and stays ahead of A-Key: entries are not sorted by name.
  EXPECT_EQ(h.Entries().front().first, "B-Key");
  h.Set("b-key", "3");
  EXPECT_EQ(h.Values("B-Key"), (std::vector<std::string>{"3"}));
  h.Del("b-key");
  EXPECT_FALSE(h.Has("B-Key"));
  EXPECT_EQ(h.Get("a-key"), "x");
  // An absent header reads as an empty string; Has tells whether it is there.
  EXPECT_EQ(h.Get("missing"), "");
}

TEST(URL, ParseAndRender) {
  auto u = qt::URL::Parse("HTTPS://us%40er:p%3Ass@[::1]:9200/a%2Fb/c?x=1&y=%20#frag").value();
  EXPECT_EQ(u.scheme, "https");
  EXPECT_EQ(u.username, "us@er");
  EXPECT_EQ(u.password, "p:ss");
  EXPECT_EQ(u.host, "[::1]:9200");
  EXPECT_EQ(u.Hostname(), "::1");
  EXPECT_EQ(u.Port(), "9200");
  // Decoding turns %2F into a plain slash, so only the escaped form still shows that "a%2Fb" was
  // one segment.
  EXPECT_EQ(u.path, "/a/b/c");
  EXPECT_EQ(u.EscapedPath(), "/a%2Fb/c");
  EXPECT_EQ(u.raw_query, "x=1&y=%20");
  EXPECT_EQ(u.RequestURI(), "/a%2Fb/c?x=1&y=%20");
  EXPECT_EQ(u.String(), "https://us%40er:p%3Ass@[::1]:9200/a%2Fb/c?x=1&y=%20#frag");
  // The user name goes as well as the password, while query and fragment stay.
  EXPECT_EQ(u.Redacted(), "https://[::1]:9200/a%2Fb/c?x=1&y=%20#frag");

  auto plain = qt::URL::Parse("http://localhost:9200").value();
  // A request line needs a path, so an empty one becomes "/" there, but String() does not add it.
  EXPECT_EQ(plain.RequestURI(), "/");
  EXPECT_EQ(plain.String(), "http://localhost:9200");
  EXPECT_EQ(qt::URL::Parse("").value().String(), "");
}

TEST(URL, MalformedGiveClearErrors) {
  // In the last case a scheme cannot start with a digit, so "1http:" is judged as a path segment.
  const std::pair<const char*, const char*> cases[] = {
      {"http://[::1", "parse \"http://[::1\": missing ']' in host"},
      {"http://host:port", "parse \"http://host:port\": invalid port \":port\" after host"},
      {"://x", "parse \"://x\": missing protocol scheme"},
      {"http://a b.com/", "parse \"http://a b.com/\": invalid character \" \" in host name"},
      {"http://x/%zz", "parse \"http://x/%zz\": invalid URL escape \"%zz\""},
      {"1http:x", "parse \"1http:x\": first path segment in URL cannot contain colon"},
  };
  for (auto [in, want] : cases) {
    auto r = qt::URL::Parse(in);
    ASSERT_FALSE(r.ok()) << in;
    EXPECT_EQ(r.error().message(), want);
  }
}

TEST(Escaping, PathAndQuery) {
  EXPECT_EQ(qt::PathEscape("a b/c"), "a%20b%2Fc");
  // A space becomes a plus in a query but %20 in a path.
  EXPECT_EQ(qt::QueryEscape("a b&c"), "a+b%26c");
  EXPECT_EQ(qt::QueryUnescape("a+b%26c").value(), "a b&c");
}
