// The proxy of a request as the environment decides it: variables and address in, proxy or none out.
#include "libs/quenmar-transport/proxy.h"

#include <gtest/gtest.h>

#include <map>

#include "libs/quenmar-transport/http.h"

namespace qt = quenmartransport;

namespace {

using Env = std::map<std::string, std::string>;

// "" for a direct connection, else the proxy URL and, when there are any, " user=U pass=P".
std::string Decide(const Env& env, const std::string& url) {
  auto config = qt::ProxyConfig::FromLookup([&](const char* name) -> const char* {
    auto it = env.find(name);
    return it == env.end() ? nullptr : it->second.c_str();
  });
  auto u = qt::URL::Parse(url);
  EXPECT_TRUE(u.ok()) << url;
  auto p = config.For(u.value().scheme, u.value().host);
  if (!p) return "";
  std::string out = p->url;
  if (p->has_credentials) out += " user=" + p->username + " pass=" + p->password;
  return out;
}

struct Case {
  const char* name;
  Env env;
  const char* url;
  const char* want;
};

const std::string kP = "http://proxy.corp:3128";

TEST(ProxyRule, Table) {
  const Case cases[] = {
      // Which variable serves which scheme.
      {"capital http", {{"HTTP_PROXY", kP}}, "http://ferrisk.example:9200/", "http://proxy.corp:3128"},
      {"small http", {{"http_proxy", kP}}, "http://ferrisk.example/", "http://proxy.corp:3128"},
      {"capital wins",
       {{"HTTP_PROXY", kP}, {"http_proxy", "http://other:1"}},
       "http://h.example/",
       "http://proxy.corp:3128"},
      {"empty capital falls to small",
       {{"HTTP_PROXY", ""}, {"http_proxy", "http://other:1"}},
       "http://h.example/",
       "http://other:1"},
      {"capital https", {{"HTTPS_PROXY", kP}}, "https://h.example/", "http://proxy.corp:3128"},
      {"small https", {{"https_proxy", kP}}, "https://h.example/", "http://proxy.corp:3128"},
      {"https does not take the http one", {{"HTTP_PROXY", kP}}, "https://h.example/", ""},
      {"http does not take the https one", {{"HTTPS_PROXY", kP}}, "http://h.example/", ""},
      {"ALL_PROXY is not read", {{"ALL_PROXY", kP}, {"all_proxy", kP}}, "https://h.example/", ""},
      {"nothing set", {}, "http://h.example/", ""},
      // Never a proxy for the machine itself.
      {"localhost", {{"HTTP_PROXY", kP}}, "http://localhost:9200/", ""},
      {"LOCALHOST", {{"HTTP_PROXY", kP}}, "http://LOCALHOST:9200/", ""},
      {"127.0.0.1", {{"HTTPS_PROXY", kP}}, "https://127.0.0.1:9200/", ""},
      {"127.8.9.10", {{"HTTP_PROXY", kP}}, "http://127.8.9.10/", ""},
      {"[::1]", {{"HTTP_PROXY", kP}}, "http://[::1]:9200/", ""},
      {"mapped loopback", {{"HTTP_PROXY", kP}}, "http://[::ffff:127.0.0.1]:9200/", ""},
      {"a name is not a loopback address", {{"HTTP_PROXY", kP}}, "http://localhost.example/", "http://proxy.corp:3128"},
      {"another IP", {{"HTTP_PROXY", kP}}, "http://10.1.2.3/", "http://proxy.corp:3128"},
      // NO_PROXY entries.
      {"star", {{"HTTP_PROXY", kP}, {"NO_PROXY", "*"}}, "http://h.example/", ""},
      {"star among others", {{"HTTP_PROXY", kP}, {"NO_PROXY", "a.example, *"}}, "http://10.0.0.1/", ""},
      {"small no_proxy", {{"HTTP_PROXY", kP}, {"no_proxy", "h.example"}}, "http://h.example/", ""},
      {"empty NO_PROXY falls to small",
       {{"HTTP_PROXY", kP}, {"NO_PROXY", ""}, {"no_proxy", "h.example"}},
       "http://h.example/",
       ""},
      {"capital NO_PROXY wins",
       {{"HTTP_PROXY", kP}, {"NO_PROXY", "x.example"}, {"no_proxy", "h.example"}},
       "http://h.example/",
       "http://proxy.corp:3128"},
      {"host", {{"HTTP_PROXY", kP}, {"NO_PROXY", "h.example"}}, "http://h.example:9200/", ""},
      {"host case-blind", {{"HTTP_PROXY", kP}, {"NO_PROXY", "H.Example"}}, "http://h.EXAMPLE/", ""},
      {"plain domain takes subdomains",
       {{"HTTP_PROXY", kP}, {"NO_PROXY", "example.net"}},
       "http://a.b.example.net/",
       ""},
      {"plain domain is not a suffix of another name",
       {{"HTTP_PROXY", kP}, {"NO_PROXY", "example.net"}},
       "http://badexample.net/",
       "http://proxy.corp:3128"},
      {"leading dot: subdomain", {{"HTTP_PROXY", kP}, {"NO_PROXY", ".example.net"}}, "http://a.example.net/", ""},
      {"leading dot: not itself",
       {{"HTTP_PROXY", kP}, {"NO_PROXY", ".example.net"}},
       "http://example.net/",
       "http://proxy.corp:3128"},
      {"star dot: subdomain", {{"HTTP_PROXY", kP}, {"NO_PROXY", "*.example.net"}}, "http://a.example.net/", ""},
      {"star dot: not itself",
       {{"HTTP_PROXY", kP}, {"NO_PROXY", "*.example.net"}},
       "http://example.net/",
       "http://proxy.corp:3128"},
      {"domain with port", {{"HTTP_PROXY", kP}, {"NO_PROXY", "example.net:9200"}}, "http://a.example.net:9200/", ""},
      {"domain with another port",
       {{"HTTP_PROXY", kP}, {"NO_PROXY", "example.net:9200"}},
       "http://a.example.net/",
       "http://proxy.corp:3128"},
      {"port against the default one", {{"HTTPS_PROXY", kP}, {"NO_PROXY", "h.example:443"}}, "https://h.example/", ""},
      {"domain never matches an IP",
       {{"HTTP_PROXY", kP}, {"NO_PROXY", ".2.3.4"}},
       "http://1.2.3.4/",
       "http://proxy.corp:3128"},
      {"IP", {{"HTTP_PROXY", kP}, {"NO_PROXY", "10.1.2.3"}}, "http://10.1.2.3:9200/", ""},
      {"another IP passes",
       {{"HTTP_PROXY", kP}, {"NO_PROXY", "10.1.2.3"}},
       "http://10.1.2.4/",
       "http://proxy.corp:3128"},
      {"IP:port", {{"HTTP_PROXY", kP}, {"NO_PROXY", "10.1.2.3:9200"}}, "http://10.1.2.3:9200/", ""},
      {"IP:another port",
       {{"HTTP_PROXY", kP}, {"NO_PROXY", "10.1.2.3:9200"}},
       "http://10.1.2.3:9300/",
       "http://proxy.corp:3128"},
      {"IPv6", {{"HTTP_PROXY", kP}, {"NO_PROXY", "fd00::5"}}, "http://[fd00::5]:9200/", ""},
      {"[IPv6]", {{"HTTP_PROXY", kP}, {"NO_PROXY", "[fd00::5]"}}, "http://[fd00::5]/", ""},
      {"[IPv6]:port", {{"HTTP_PROXY", kP}, {"NO_PROXY", "[fd00::5]:9200"}}, "http://[fd00::5]:9200/", ""},
      {"[IPv6]:another port",
       {{"HTTP_PROXY", kP}, {"NO_PROXY", "[fd00::5]:9200"}},
       "http://[fd00::5]/",
       "http://proxy.corp:3128"},
      {"CIDR v4", {{"HTTP_PROXY", kP}, {"NO_PROXY", "10.20.0.0/14"}}, "http://10.23.255.1/", ""},
      {"outside CIDR v4",
       {{"HTTP_PROXY", kP}, {"NO_PROXY", "10.20.0.0/14"}},
       "http://10.24.0.1/",
       "http://proxy.corp:3128"},
      {"CIDR v4 takes a mapped v6", {{"HTTP_PROXY", kP}, {"NO_PROXY", "10.0.0.0/8"}}, "http://[::ffff:10.9.9.9]/", ""},
      {"CIDR v6", {{"HTTP_PROXY", kP}, {"NO_PROXY", "fd00:ab::/32"}}, "http://[fd00:ab:1::7]/", ""},
      {"outside CIDR v6",
       {{"HTTP_PROXY", kP}, {"NO_PROXY", "fd00:ab::/32"}},
       "http://[fd00:ac::7]/",
       "http://proxy.corp:3128"},
      {"CIDR never matches a name",
       {{"HTTP_PROXY", kP}, {"NO_PROXY", "10.0.0.0/8"}},
       "http://ten.example/",
       "http://proxy.corp:3128"},
      {"blanks and empty entries",
       {{"HTTP_PROXY", kP}, {"NO_PROXY", " ,, a.example ,\t h.example , "}},
       "http://h.example/",
       ""},
      {"entries that are not it",
       {{"HTTP_PROXY", kP}, {"NO_PROXY", "a.example,10.0.0.0/99,:80,[,."}},
       "http://h.example/",
       "http://proxy.corp:3128"},
      // Proxy values.
      {"https proxy", {{"HTTPS_PROXY", "https://proxy.corp"}}, "https://h.example/", "https://proxy.corp:443"},
      {"http proxy default port", {{"HTTP_PROXY", "http://proxy.corp"}}, "http://h.example/", "http://proxy.corp:80"},
      {"capital scheme", {{"HTTP_PROXY", "HTTP://proxy.corp:8080"}}, "http://h.example/", "http://proxy.corp:8080"},
      {"socks5 resolves on the proxy",
       {{"HTTPS_PROXY", "socks5://proxy.corp"}},
       "https://h.example/",
       "socks5h://proxy.corp:1080"},
      {"bare host:port", {{"HTTP_PROXY", "proxy.corp:3128"}}, "http://h.example/", "http://proxy.corp:3128"},
      {"bare IP:port", {{"HTTP_PROXY", "10.0.0.9:3128"}}, "http://h.example/", "http://10.0.0.9:3128"},
      {"bare host", {{"HTTP_PROXY", "proxy.corp"}}, "http://h.example/", "http://proxy.corp:80"},
      {"IPv6 proxy", {{"HTTP_PROXY", "http://[fd00::9]:3128"}}, "http://h.example/", "http://[fd00::9]:3128"},
      {"path is dropped",
       {{"HTTP_PROXY", "http://proxy.corp:3128/some/path"}},
       "http://h.example/",
       "http://proxy.corp:3128"},
      {"credentials",
       {{"HTTP_PROXY", "http://u1:pw@proxy.corp:3128"}},
       "http://h.example/",
       "http://proxy.corp:3128 user=u1 pass=pw"},
      {"credentials decoded",
       {{"HTTPS_PROXY", "https://a%40b:p%3Aw%2F@proxy.corp"}},
       "https://h.example/",
       "https://proxy.corp:443 user=a@b pass=p:w/"},
      {"bare with credentials",
       {{"HTTP_PROXY", "u1:pw@proxy.corp:3128"}},
       "http://h.example/",
       "http://proxy.corp:3128 user=u1 pass=pw"},
      // Read as http://ftp://...: what stood for the scheme becomes the host.
      {"another scheme reads as http://",
       {{"HTTP_PROXY", "ftp://proxy.corp:21"}},
       "http://h.example/",
       "http://ftp:80"},
      {"garbage", {{"HTTP_PROXY", "http://proxy corp:%zz"}}, "http://h.example/", ""},
      {"no host", {{"HTTP_PROXY", "http://"}}, "http://h.example/", ""},
      {"bad port", {{"HTTP_PROXY", "proxy.corp:port"}}, "http://h.example/", ""},
      {"garbage capital, good small: the capital counts",
       {{"HTTP_PROXY", "%zz"}, {"http_proxy", kP}},
       "http://h.example/",
       ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Decide(c.env, c.url), c.want) << c.name;
  }
}

}  // namespace
