#include "libs/quenmar-transport/roundtrip.h"

#include <curl/curl.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>
#include <openssl/x509_vfy.h>
#include <zlib.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cctype>
#include <cstring>
#include <fstream>
#include <mutex>
#include <sstream>
#include <thread>
#include <vector>

#include "libs/common/strings.h"
#include "libs/common/unanswered.h"
#include "libs/quenmar-transport/ca_search.h"

namespace quenmartransport {
namespace {

void GlobalInit() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

std::string ToPEM(X509* cert) {
  BIO* bio = BIO_new(BIO_s_mem());
  PEM_write_bio_X509(bio, cert);
  char* data = nullptr;
  long len = BIO_get_mem_data(bio, &data);
  std::string out(data, static_cast<size_t>(len));
  BIO_free(bio);
  return out;
}

std::array<unsigned char, 32> CertDigest(X509* cert) {
  std::array<unsigned char, 32> out{};
  unsigned char* der = nullptr;
  int len = i2d_X509(cert, &der);
  if (len > 0) {
    unsigned int n = 0;
    EVP_Digest(der, static_cast<size_t>(len), out.data(), &n, EVP_sha256(), nullptr);
    OPENSSL_free(der);
  }
  return out;
}

// Per-exchange state of the fingerprint check.
struct PinState {
  std::string pin;  // decoded bytes
  bool mismatch = false;
};

bool Matches(X509* cert, const std::string& pin) {
  if (pin.size() != 32) return false;
  auto d = CertDigest(cert);
  return std::memcmp(d.data(), pin.data(), 32) == 0;
}

// Accepts the presented chain when its leaf is the pinned certificate, or when the chain verifies up to a
// presented certificate that is the pinned one, with that certificate as the only trust anchor. A chain
// that merely contains the pinned certificate beside an unrelated leaf is refused.
int VerifyPinned(X509_STORE_CTX* sctx, void* arg) {
  auto* st = static_cast<PinState*>(arg);
  X509* leaf = X509_STORE_CTX_get0_cert(sctx);
  STACK_OF(X509)* chain = X509_STORE_CTX_get0_untrusted(sctx);
  if (leaf && Matches(leaf, st->pin)) return 1;
  for (int i = 0; chain && i < sk_X509_num(chain); ++i) {
    X509* c = sk_X509_value(chain, i);
    if (!Matches(c, st->pin)) continue;
    X509_STORE* store = X509_STORE_new();
    X509_STORE_add_cert(store, c);
    X509_STORE_set_flags(store, X509_V_FLAG_PARTIAL_CHAIN);
    X509_STORE_CTX* v = X509_STORE_CTX_new();
    bool ok = X509_STORE_CTX_init(v, store, leaf, chain) == 1 && X509_verify_cert(v) == 1;
    X509_STORE_CTX_free(v);
    X509_STORE_free(store);
    if (ok) return 1;
  }
  st->mismatch = true;
  X509_STORE_CTX_set_error(sctx, X509_V_ERR_CERT_UNTRUSTED);
  return 0;
}

CURLcode SslCtxPinned(CURL*, void* sslctx, void* userptr) {
  auto* ctx = static_cast<SSL_CTX*>(sslctx);
  SSL_CTX_set_verify(ctx, SSL_VERIFY_PEER, nullptr);
  SSL_CTX_set_cert_verify_callback(ctx, VerifyPinned, userptr);
  return CURLE_OK;
}

// "256 MiB" for whole mebibytes, else bytes.
std::string FormatByteLimit(size_t n) {
  if (n >= (size_t{1} << 20) && n % (size_t{1} << 20) == 0) return std::to_string(n >> 20) + " MiB";
  return std::to_string(n) + " bytes";
}

// Operation name of a request error: "Get", "Post", ...
std::string OpName(const std::string& method) {
  if (method.empty()) return "Get";
  std::string out = method;
  for (size_t i = 1; i < out.size(); ++i) out[i] = static_cast<char>(std::tolower(static_cast<unsigned char>(out[i])));
  return out;
}

// Why the request's headers cannot go out, or "" when they can. The value is never shown: it is
// often a credential.
std::string HeaderFault(const Header& header) {
  for (const auto& [key, values] : header.Entries()) {
    if (HeaderNameHoldsControl(key))
      return "invalid header name " + common::Quote(key) + ": it holds a control character";
    for (const auto& v : values) {
      if (HeaderValueHoldsControl(v)) {
        return "invalid value for header " + common::Quote(key) +
               ": it holds a control character (a line break at its end, as a value read with file() often has, "
               "is dropped with trimspace())";
      }
    }
  }
  return "";
}

// ASCII case-insensitive equality of a coding name with a lower-case one.
bool NameIs(std::string_view name, std::string_view lower) {
  return name.size() == lower.size() && std::equal(name.begin(), name.end(), lower.begin(), [](char a, char b) {
           return std::tolower(static_cast<unsigned char>(a)) == b;
         });
}

// Undoes the content codings of an answer. One handle keeps its inflate streams across answers and
// resets them for each: making a stream per answer, with its 32 KiB window allocated and zeroed, cost
// more than the rest of a small exchange. Codings and errors are those libcurl has for "gzip" asked.
class BodyDecoder {
 public:
  // More codings than this refuse the answer.
  static constexpr size_t kMaxCodings = 5;

  BodyDecoder() = default;
  BodyDecoder(const BodyDecoder&) = delete;
  BodyDecoder& operator=(const BodyDecoder&) = delete;
  ~BodyDecoder() {
    for (z_stream* z : streams_) {
      if (z) inflateEnd(z);
      delete z;
    }
  }

  // Forgets the previous answer; the streams stay.
  void Clear() {
    count_ = 0;
    ready_ = false;
    code_ = CURLE_OK;
    detail_.clear();
  }
  bool ready() const { return ready_; }
  bool active() const { return count_ > 0; }
  CURLcode code() const { return code_; }
  const std::string& detail() const { return detail_; }

  // Reads the codings of the answer's Content-Encoding values; false when the answer is refused.
  bool Start(const Header& header) {
    count_ = 0;
    ready_ = true;
    const auto* values = header.FindRaw("Content-Encoding");
    if (!values) return true;
    size_t named = 0;
    for (const std::string& v : *values) {
      size_t i = 0;
      while (i < v.size()) {
        while (i < v.size() && (v[i] == ' ' || v[i] == '\t' || v[i] == ',')) ++i;
        size_t begin = i, end = i;
        for (; i < v.size() && v[i] != ','; ++i) {
          if (!std::isspace(static_cast<unsigned char>(v[i]))) end = i + 1;
        }
        if (end == begin) continue;
        if (++named > kMaxCodings) {
          return Fail(CURLE_BAD_CONTENT_ENCODING,
                      "Reject response due to more than " + std::to_string(kMaxCodings) + " content encodings");
        }
        const std::string_view name(v.data() + begin, end - begin);
        if (NameIs(name, "identity") || NameIs(name, "none")) continue;
        Layer& l = layers_[count_++];
        l = Layer{};
        l.coding = NameIs(name, "gzip") || NameIs(name, "x-gzip") ? Coding::kGzip
                   : NameIs(name, "deflate")                      ? Coding::kDeflate
                                                                  : Coding::kUnknown;
      }
    }
    // The coding named last was applied last: it is undone first.
    std::reverse(layers_.begin(), layers_.begin() + static_cast<std::ptrdiff_t>(count_));
    return true;
  }

  // Feeds body bytes through every coding into `keep`, which returns false to stop the answer.
  template <class Keep>
  bool Write(const char* data, size_t n, Keep& keep) {
    return Feed(0, reinterpret_cast<const Bytef*>(data), n, keep);
  }

  // After the whole body: a stream that began must also have ended.
  bool Finish() {
    for (size_t i = 0; i < count_; ++i) {
      if (layers_[i].state == State::kFed) {
        return Fail(CURLE_BAD_CONTENT_ENCODING,
                    "Error while processing content unencoding: the compressed body ends before its stream");
      }
    }
    return true;
  }

 private:
  enum class Coding : unsigned char { kGzip, kDeflate, kUnknown };
  enum class State : unsigned char { kIdle, kFed, kEnded };
  struct Layer {
    Coding coding = Coding::kUnknown;
    State state = State::kIdle;
    bool raw = false;       // a deflate body without its zlib wrapper, as some servers send
    bool produced = false;  // output came out of this stream
    unsigned trailer = 0;   // bytes still accepted after the end of a raw stream
  };

  bool Fail(CURLcode code, std::string detail) {
    code_ = code;
    detail_ = std::move(detail);
    return false;
  }

  // The stream of layer `i`, made on its first use and reset after that.
  z_stream* Reset(size_t i, int window_bits) {
    z_stream*& z = streams_[i];
    if (!z) {
      z = new z_stream{};
      if (inflateInit2(z, window_bits) != Z_OK) {
        delete z;
        z = nullptr;
      }
      return z;
    }
    return inflateReset2(z, window_bits) == Z_OK ? z : nullptr;
  }

  template <class Keep>
  bool Feed(size_t i, const Bytef* data, size_t n, Keep& keep) {
    if (i == count_) return keep(reinterpret_cast<const char*>(data), n);
    if (n == 0) return true;
    Layer& l = layers_[i];
    if (l.coding == Coding::kUnknown) {
      return Fail(CURLE_BAD_CONTENT_ENCODING,
                  "Unrecognized content encoding type. libcurl understands deflate, gzip content encodings.");
    }
    if (l.state == State::kEnded) {
      // Nothing may follow a stream but the few bytes a raw one is allowed.
      const size_t take = std::min<size_t>(n, l.trailer);
      l.trailer -= static_cast<unsigned>(take);
      return take == n || Fail(CURLE_WRITE_ERROR, "data after the end of the compressed body");
    }
    const bool first = l.state == State::kIdle;
    z_stream* z = streams_[i];
    if (first) {
      // Gzip also takes a zlib stream, as libcurl's decoder does.
      z = Reset(i, l.coding == Coding::kGzip ? 15 + 32 : 15);
      if (!z) return Fail(CURLE_OUT_OF_MEMORY, "failed to initialise the decompression");
      l.state = State::kFed;
    }
    z->next_in = const_cast<Bytef*>(data);
    z->avail_in = static_cast<uInt>(n);
    Bytef out[16384];
    for (;;) {
      z->next_out = out;
      z->avail_out = sizeof(out);
      const int st = inflate(z, Z_NO_FLUSH);
      const size_t got = sizeof(out) - z->avail_out;
      if (got > 0 && (st == Z_OK || st == Z_STREAM_END)) {
        l.produced = true;
        if (!Feed(i + 1, out, got, keep)) return false;
      }
      if (st == Z_OK) {
        if (z->avail_in == 0 && z->avail_out > 0) return true;
        continue;
      }
      if (st == Z_BUF_ERROR) return true;  // needs more input
      if (st == Z_STREAM_END) {
        l.state = State::kEnded;
        if (z->avail_in == 0) return true;
        const size_t rest = z->avail_in;
        z->avail_in = 0;
        return Feed(i, z->next_in, rest, keep);
      }
      if (st == Z_DATA_ERROR && l.coding == Coding::kDeflate && first && !l.raw && !l.produced) {
        // No zlib header: the same bytes again as raw deflate, which may end in 4 bytes of checksum.
        if (inflateReset2(z, -15) != Z_OK) break;
        l.raw = true;
        l.trailer = 4;
        z->next_in = const_cast<Bytef*>(data);
        z->avail_in = static_cast<uInt>(n);
        continue;
      }
      break;
    }
    return Fail(CURLE_BAD_CONTENT_ENCODING, std::string("Error while processing content unencoding: ") +
                                                (z->msg ? z->msg : "Unknown failure within decompression software."));
  }

  std::array<Layer, kMaxCodings> layers_{};
  size_t count_ = 0;
  bool ready_ = false;
  std::array<z_stream*, kMaxCodings> streams_{};
  CURLcode code_ = CURLE_OK;
  std::string detail_;
};

struct Exchange {
  Response resp;
  bool saw_status = false;
  bool asked_gzip = false;
  // Set when gzip was asked for: the handle's decoder of this answer's body.
  BodyDecoder* decoder = nullptr;
  bool decode_failed = false;
  size_t max_body = kMaxResponseBodyBytes;
  bool too_large = false;
  // A request that may be sent again is one whose repetition changes nothing (GET, HEAD, OPTIONS, TRACE).
  bool replayable = false;
  int attempts = 0;
  bool refused_again = false;
};

// libcurl sends a request once more, on a new connection, when a reused connection closes before any
// answer. The server may already have acted on it: only requests that change nothing go again.
int OnPrerequest(void* userp, char*, char*, int, int) {
  auto* ex = static_cast<Exchange*>(userp);
  if (++ex->attempts > 1 && !ex->replayable) {
    ex->refused_again = true;
    return CURL_PREREQFUNC_ABORT;
  }
  return CURL_PREREQFUNC_OK;
}

size_t OnHeader(char* data, size_t size, size_t n, void* userp) {
  auto* ex = static_cast<Exchange*>(userp);
  size_t len = size * n;
  std::string_view line(data, len);
  while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.remove_suffix(1);
  if (line.empty()) {
    // The end of a header block (trailers after a body come too late to change its codings).
    if (ex->decoder && !ex->decoder->ready() && !ex->decoder->Start(ex->resp.header)) {
      ex->decode_failed = true;
      return 0;
    }
    return len;
  }
  if (line.substr(0, 5) == "HTTP/") {
    // A new status line (after 1xx answers) starts a new header block.
    ex->resp = Response{};
    ex->saw_status = true;
    if (ex->decoder) ex->decoder->Clear();
    size_t sp = line.find(' ');
    if (sp != std::string_view::npos) {
      std::string_view rest = line.substr(sp + 1);
      size_t sp2 = rest.find(' ');
      std::string code(rest.substr(0, sp2));
      ex->resp.status_code = std::atoi(code.c_str());
      std::string reason = sp2 == std::string_view::npos ? "" : std::string(rest.substr(sp2 + 1));
      if (reason.empty()) reason = std::string(common::StatusText(ex->resp.status_code));
      ex->resp.status = code + (reason.empty() ? "" : " " + reason);
    }
    return len;
  }
  size_t colon = line.find(':');
  if (colon != std::string_view::npos && colon > 0) {
    std::string_view key = line.substr(0, colon);
    std::string_view value = line.substr(colon + 1);
    while (!value.empty() && (value.front() == ' ' || value.front() == '\t')) value.remove_prefix(1);
    while (!value.empty() && (value.back() == ' ' || value.back() == '\t')) value.remove_suffix(1);
    ex->resp.header.Add(key, std::string(value));
  }
  return len;
}

// The limit counts decoded bytes, so that a small gzip answer that inflates without end is also
// stopped; returning short makes the transfer fail at once.
bool Keep(Exchange* ex, const char* data, size_t n) {
  if (n > ex->max_body - ex->resp.body.size()) {
    ex->too_large = true;
    return false;
  }
  ex->resp.body.append(data, n);
  return true;
}

size_t OnBody(char* data, size_t size, size_t n, void* userp) {
  auto* ex = static_cast<Exchange*>(userp);
  const size_t len = size * n;
  if (BodyDecoder* d = ex->decoder) {
    if (!d->ready() && !d->Start(ex->resp.header)) {
      ex->decode_failed = true;
      return 0;
    }
    if (d->active()) {
      auto keep = [ex](const char* out, size_t k) { return Keep(ex, out, k); };
      if (d->Write(data, len, keep)) return len;
      ex->decode_failed = !ex->too_large;
      return 0;
    }
  }
  return Keep(ex, data, len) ? len : 0;
}

// Wakes a transfer's poll loop from a cancellation callback; detached from the multi handle once the
// transfer is over, so a late callback touches nothing.
struct Waker {
  std::mutex mu;
  CURLM* multi = nullptr;
  std::atomic<bool> cancelled{false};
  void Wake() {
    cancelled.store(true);
    std::lock_guard<std::mutex> lock(mu);
    if (multi) curl_multi_wakeup(multi);
  }
  void Detach() {
    std::lock_guard<std::mutex> lock(mu);
    multi = nullptr;
  }
};

}  // namespace

// ---- certificates ----

common::Result<std::string> ParseCertificatesPEM(std::string_view pem, int* count) {
  BIO* bio = BIO_new_mem_buf(pem.data(), static_cast<int>(pem.size()));
  std::string out;
  int n = 0;
  for (;;) {
    X509* cert = PEM_read_bio_X509(bio, nullptr, nullptr, nullptr);
    if (!cert) {
      // Skips over blocks that are not certificates; stops at the end of the text.
      unsigned long e = ERR_peek_last_error();
      if (ERR_GET_REASON(e) == PEM_R_NO_START_LINE || BIO_eof(bio)) break;
      ERR_clear_error();
      continue;
    }
    out += ToPEM(cert);
    X509_free(cert);
    ++n;
  }
  ERR_clear_error();
  BIO_free(bio);
  if (count) *count = n;
  if (n == 0) return common::Error("no certificate found");
  return out;
}

common::Result<Certificate> X509KeyPair(std::string_view cert_pem, std::string_view key_pem) {
  BIO* cb = BIO_new_mem_buf(cert_pem.data(), static_cast<int>(cert_pem.size()));
  X509* cert = PEM_read_bio_X509(cb, nullptr, nullptr, nullptr);
  BIO_free(cb);
  if (!cert) {
    ERR_clear_error();
    return common::Error("tls: failed to find any PEM data in certificate input");
  }
  BIO* kb = BIO_new_mem_buf(key_pem.data(), static_cast<int>(key_pem.size()));
  EVP_PKEY* key = PEM_read_bio_PrivateKey(kb, nullptr, nullptr, nullptr);
  BIO_free(kb);
  if (!key) {
    X509_free(cert);
    ERR_clear_error();
    return common::Error("tls: failed to find any PEM data in key input");
  }
  bool match = X509_check_private_key(cert, key) == 1;
  X509_free(cert);
  EVP_PKEY_free(key);
  ERR_clear_error();
  if (!match) return common::Error("tls: private key does not match public key");
  return Certificate{std::string(cert_pem), std::string(key_pem)};
}

common::Result<Certificate> LoadX509KeyPair(const std::string& cert_file, const std::string& key_file) {
  auto read = [](const std::string& path) -> common::Result<std::string> {
    std::ifstream in(path, std::ios::binary);
    if (!in) return common::Error("open " + path + ": " + std::strerror(errno));
    std::stringstream ss;
    ss << in.rdbuf();
    if (in.bad()) return common::Error("read " + path + ": " + std::strerror(errno));
    return ss.str();
  };
  auto cert = read(cert_file);
  if (!cert.ok()) return cert.error();
  auto key = read(key_file);
  if (!key.ok()) return key.error();
  return X509KeyPair(cert.value(), key.value());
}

std::string DecodeFingerprint(std::string_view hex) {
  auto val = [](char c) -> int {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  };
  std::string out;
  for (size_t i = 0; i + 1 < hex.size(); i += 2) {
    int hi = val(hex[i]), lo = val(hex[i + 1]);
    if (hi < 0 || lo < 0) break;
    out.push_back(static_cast<char>(hi * 16 + lo));
  }
  return out;
}

// ---- transport ----

struct HTTPTransport::Impl {
  // How the handle's method options were left by its last exchange.
  enum class Kind { kUnset, kGet, kHead, kBody };
  struct Slot {
    CURL* easy = nullptr;
    CURLM* multi = nullptr;
    char errbuf[CURL_ERROR_SIZE];
    PinState pin;
    std::thread::id last_user;
    // The exchange in flight: the handle's callbacks point here from the start.
    Exchange ex;
    // What the handle was given last, so that an exchange sets only what differs from the one before.
    Kind kind = Kind::kUnset;
    std::string custom_request;  // "" when none was set
    // The proxy the handle was given (none: direct); libcurl keys its connections by it too.
    std::optional<Proxy> proxy;
    bool proxy_set = false;
    // Undoes gzip answers; its inflate streams live as long as the handle.
    BodyDecoder decoder;
    // The header lines the handle holds (with their ends in `header_text`), kept while they stay the same.
    curl_slist* headers = nullptr;
    std::string header_text;
    std::vector<size_t> header_ends;
    // Scratch for the next exchange's lines, reused.
    std::string next_text;
    std::vector<size_t> next_ends;
  };

  Impl() {
    GlobalInit();
    share = curl_share_init();
    curl_share_setopt(share, CURLSHOPT_LOCKFUNC, &Impl::LockShare);
    curl_share_setopt(share, CURLSHOPT_UNLOCKFUNC, &Impl::UnlockShare);
    curl_share_setopt(share, CURLSHOPT_USERDATA, this);
    curl_share_setopt(share, CURLSHOPT_SHARE, CURL_LOCK_DATA_SSL_SESSION);
  }
  // Called by the first handle made with the cookie jar on, before it joins the share.
  void ShareCookies() {
    std::call_once(cookies_once, [this] { curl_share_setopt(share, CURLSHOPT_SHARE, CURL_LOCK_DATA_COOKIE); });
  }
  ~Impl() {
    for (Slot* s : idle) Destroy(s);
    curl_share_cleanup(share);
  }

  static void LockShare(CURL*, curl_lock_data data, curl_lock_access, void* userp) {
    static_cast<Impl*>(userp)->locks[static_cast<size_t>(data) % kLocks].lock();
  }
  static void UnlockShare(CURL*, curl_lock_data data, void* userp) {
    static_cast<Impl*>(userp)->locks[static_cast<size_t>(data) % kLocks].unlock();
  }

  template <class Configure>
  Slot* Take(Configure configure) {
    {
      std::lock_guard<std::mutex> lock(mu);
      if (!idle.empty()) {
        // Prefer the handle this thread used last: its memory is still warm in this core's caches.
        const auto me = std::this_thread::get_id();
        auto it = std::find_if(idle.rbegin(), idle.rend(), [&](Slot* s) { return s->last_user == me; });
        auto pos = it == idle.rend() ? idle.end() - 1 : std::next(it).base();
        Slot* s = *pos;
        idle.erase(pos);
        s->last_user = me;
        return s;
      }
      ++created;
    }
    auto* s = new Slot;
    s->easy = curl_easy_init();
    s->multi = curl_multi_init();
    configure(s);
    s->last_user = std::this_thread::get_id();
    return s;
  }
  void Give(Slot* s, size_t max_idle) {
    {
      std::lock_guard<std::mutex> lock(mu);
      if (idle.size() < max_idle) {
        idle.push_back(s);
        return;
      }
    }
    Destroy(s);
  }
  static void Destroy(Slot* s) {
    curl_easy_cleanup(s->easy);
    curl_multi_cleanup(s->multi);
    curl_slist_free_all(s->headers);
    delete s;
  }

  static constexpr size_t kLocks = 8;
  CURLSH* share = nullptr;
  std::array<std::mutex, kLocks> locks;
  std::mutex mu;
  std::vector<Slot*> idle;
  size_t created = 0;
  // Certificate authorities normalised once.
  std::once_flag ca_once;
  std::string ca_pem;
  // The system's, looked for at the first exchange that needs them.
  std::once_flag system_cas_once;
  CALocations system_cas;
  const CALocations& SystemCAs() {
    std::call_once(system_cas_once, [this] { system_cas = quenmartransport::SystemCAs(); });
    return system_cas;
  }
  std::once_flag cookies_once;
};

HTTPTransport::HTTPTransport() : impl_(std::make_shared<Impl>()) {}
HTTPTransport::~HTTPTransport() = default;

std::shared_ptr<HTTPTransport> HTTPTransport::Clone() const {
  auto t = std::make_shared<HTTPTransport>();
  t->TLS = TLS;
  t->CertificateFingerprint = CertificateFingerprint;
  t->ConnectTimeout = ConnectTimeout;
  t->IdleConnTimeout = IdleConnTimeout;
  t->MaxIdleHandles = MaxIdleHandles;
  t->MaxResponseBodyBytes = MaxResponseBodyBytes;
  t->CookieJar = CookieJar;
  t->Proxies = Proxies;
  return t;
}

size_t HTTPTransport::HandlesCreated() const {
  std::lock_guard<std::mutex> lock(impl_->mu);
  return impl_->created;
}

std::shared_ptr<HTTPTransport> DefaultTransport() { return std::make_shared<HTTPTransport>(); }

common::Result<Response> HTTPTransport::RoundTrip(Request& req) {
  // Only a failure names the request: nothing is formatted on the way of a success.
  auto fail = [&](const std::string& why) {
    return common::Error(OpName(req.method) + " \"" + req.url.Redacted() + "\": " + why);
  };

  if (req.url.scheme != "http" && req.url.scheme != "https") {
    return fail("unsupported protocol scheme \"" + req.url.scheme + "\"");
  }
  if (req.url.host.empty()) return fail("no Host in request URL");
  if (req.ctx.Done()) return fail(req.ctx.Err()).WithKind("context");
  // Refused before a handle is taken: nothing of such a request reaches the network.
  if (std::string why = HeaderFault(req.header); !why.empty()) return fail(why).WithKind(kInvalidHeaderKind);
  // Servers are verified with the system's authorities unless a pin, the configuration's own
  // authorities or `insecure` take their place.
  const bool use_system_cas =
      CertificateFingerprint.empty() && !(TLS && (TLS->InsecureSkipVerify || TLS->RootCAs.has_value()));
  if (use_system_cas && req.url.scheme == "https" && impl_->SystemCAs().empty()) return fail(NoSystemCAsMessage());

  // Settings that hold for every exchange of this transport are given to a handle once, when it is made.
  Impl::Slot* slot = impl_->Take([this, use_system_cas](Impl::Slot* sl) {
    CURL* e = sl->easy;
    curl_easy_setopt(e, CURLOPT_PATH_AS_IS, 1L);
    // The share holds the jar before a handle joins it; the empty file name starts the cookie engine.
    if (CookieJar) impl_->ShareCookies();
    curl_easy_setopt(e, CURLOPT_SHARE, impl_->share);
    if (CookieJar) curl_easy_setopt(e, CURLOPT_COOKIEFILE, "");
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
#if LIBCURL_VERSION_NUM >= 0x075700
    // A cancelled exchange leaves a name lookup that is still running to finish on its own thread:
    // libcurl's threaded resolver would otherwise wait for the lookup (for as long as a name server
    // that never answers keeps it) before the cancellation returns.
    curl_easy_setopt(e, CURLOPT_QUICK_EXIT, 1L);
#endif
    // Each exchange names its proxy (or none): libcurl's own reading of the environment never applies.
    curl_easy_setopt(e, CURLOPT_NOPROXY, "");
    // Bodies come raw: the decoder below undoes gzip, and only when this side asked for it.
    curl_easy_setopt(e, CURLOPT_HTTP_CONTENT_DECODING, 0L);
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, sl->errbuf);
    curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(ConnectTimeout.count()));
    curl_easy_setopt(e, CURLOPT_MAXAGE_CONN, static_cast<long>(IdleConnTimeout.count()));
    curl_easy_setopt(e, CURLOPT_TCP_KEEPALIVE, 1L);
    curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, &OnHeader);
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &OnBody);
    curl_easy_setopt(e, CURLOPT_PREREQFUNCTION, &OnPrerequest);
    curl_easy_setopt(e, CURLOPT_HEADERDATA, &sl->ex);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, &sl->ex);
    curl_easy_setopt(e, CURLOPT_PREREQDATA, &sl->ex);
    if (!CertificateFingerprint.empty()) {
      sl->pin.pin = DecodeFingerprint(CertificateFingerprint);
      curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 0L);
      curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 0L);
      curl_easy_setopt(e, CURLOPT_SSL_CTX_FUNCTION, &SslCtxPinned);
      curl_easy_setopt(e, CURLOPT_SSL_CTX_DATA, &sl->pin);
    } else if (TLS) {
      if (TLS->InsecureSkipVerify) {
        curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 0L);
        curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 0L);
        curl_easy_setopt(e, CURLOPT_PROXY_SSL_VERIFYPEER, 0L);
        curl_easy_setopt(e, CURLOPT_PROXY_SSL_VERIFYHOST, 0L);
      }
      if (TLS->RootCAs) {
        std::call_once(impl_->ca_once, [&] {
          auto parsed = ParseCertificatesPEM(*TLS->RootCAs);
          if (parsed.ok()) impl_->ca_pem = parsed.value();
        });
        curl_blob blob{};
        blob.data = impl_->ca_pem.data();
        blob.len = impl_->ca_pem.size();
        blob.flags = CURL_BLOB_COPY;
        // Only these authorities: the built-in bundle and directory are switched off.
        curl_easy_setopt(e, CURLOPT_CAINFO, nullptr);
        curl_easy_setopt(e, CURLOPT_CAPATH, nullptr);
        curl_easy_setopt(e, CURLOPT_CAINFO_BLOB, &blob);
        curl_easy_setopt(e, CURLOPT_PROXY_CAINFO, nullptr);
        curl_easy_setopt(e, CURLOPT_PROXY_CAPATH, nullptr);
        curl_easy_setopt(e, CURLOPT_PROXY_CAINFO_BLOB, &blob);
      }
    }
    if (use_system_cas) {
      // In place of whatever places the libcurl in use was built with; an https:// proxy too.
      const CALocations& cas = impl_->SystemCAs();
      const char* file = cas.file.empty() ? nullptr : cas.file.c_str();
      const char* dirs = cas.directories.empty() ? nullptr : cas.directories.c_str();
      curl_easy_setopt(e, CURLOPT_CAINFO, file);
      curl_easy_setopt(e, CURLOPT_CAPATH, dirs);
      curl_easy_setopt(e, CURLOPT_PROXY_CAINFO, file);
      curl_easy_setopt(e, CURLOPT_PROXY_CAPATH, dirs);
    }
    if (TLS && TLS->ClientCertificate) {
      curl_blob cert{};
      cert.data = const_cast<char*>(TLS->ClientCertificate->CertificatePEM.data());
      cert.len = TLS->ClientCertificate->CertificatePEM.size();
      cert.flags = CURL_BLOB_COPY;
      curl_blob key{};
      key.data = const_cast<char*>(TLS->ClientCertificate->PrivateKeyPEM.data());
      key.len = TLS->ClientCertificate->PrivateKeyPEM.size();
      key.flags = CURL_BLOB_COPY;
      curl_easy_setopt(e, CURLOPT_SSLCERTTYPE, "PEM");
      curl_easy_setopt(e, CURLOPT_SSLCERT_BLOB, &cert);
      curl_easy_setopt(e, CURLOPT_SSLKEYTYPE, "PEM");
      curl_easy_setopt(e, CURLOPT_SSLKEY_BLOB, &key);
    }
  });
  CURL* h = slot->easy;
  slot->errbuf[0] = 0;
  slot->pin.mismatch = false;

  slot->ex = Exchange{};
  Exchange& live = slot->ex;
  live.max_body = MaxResponseBodyBytes;
  const std::string_view method = req.method.empty() ? std::string_view("GET") : std::string_view(req.method);
  // Like a standard client: ask for gzip and hand back the decoded body.
  live.asked_gzip = !req.header.Has("Accept-Encoding") && method != "HEAD";
  if (live.asked_gzip) {
    slot->decoder.Clear();
    live.decoder = &slot->decoder;
  }

  std::string full_url;
  {
    std::string uri = req.url.RequestURI();
    full_url.reserve(req.url.scheme.size() + 3 + req.url.host.size() + uri.size());
    full_url.append(req.url.scheme).append("://").append(req.url.host).append(uri);
  }
  curl_easy_setopt(h, CURLOPT_URL, full_url.c_str());

  // The proxy of this request, or "" for none; the credentials go apart, so that no message holds them.
  {
    const ProxyConfig& rule = Proxies ? *Proxies : *EnvironmentProxy();
    std::optional<Proxy> proxy = rule.For(req.url.scheme, req.url.host);
    if (!slot->proxy_set || slot->proxy != proxy) {
      const bool creds = proxy && proxy->has_credentials;
      curl_easy_setopt(h, CURLOPT_PROXY, proxy ? proxy->url.c_str() : "");
      curl_easy_setopt(h, CURLOPT_PROXYUSERNAME, creds ? proxy->username.c_str() : nullptr);
      curl_easy_setopt(h, CURLOPT_PROXYPASSWORD, creds ? proxy->password.c_str() : nullptr);
      slot->proxy = std::move(proxy);
      slot->proxy_set = true;
    }
  }

  // The method and body of this exchange. The handle keeps its options between exchanges, so only
  // what differs from the previous exchange on this handle is set.
  const bool wants_length = method == "POST" || method == "PUT" || method == "PATCH";
  live.replayable = method == "GET" || method == "HEAD" || method == "OPTIONS" || method == "TRACE";
  auto set_custom = [&](std::string_view m) {
    if (slot->kind != Impl::Kind::kUnset && slot->custom_request == m) return;
    slot->custom_request.assign(m);
    curl_easy_setopt(h, CURLOPT_CUSTOMREQUEST, m.empty() ? nullptr : slot->custom_request.c_str());
  };
  if (method == "HEAD") {
    set_custom("");
    if (slot->kind != Impl::Kind::kHead) curl_easy_setopt(h, CURLOPT_NOBODY, 1L);
    slot->kind = Impl::Kind::kHead;
  } else {
    if (slot->kind == Impl::Kind::kHead || slot->kind == Impl::Kind::kUnset) curl_easy_setopt(h, CURLOPT_NOBODY, 0L);
    if (req.body || wants_length) {
      static const char kEmpty[] = "";
      curl_easy_setopt(h, CURLOPT_POSTFIELDS, req.body ? req.body->data() : kEmpty);
      curl_easy_setopt(h, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(req.body ? req.body->size() : 0));
      set_custom(method);
      slot->kind = Impl::Kind::kBody;
    } else {
      if (slot->kind != Impl::Kind::kGet) curl_easy_setopt(h, CURLOPT_HTTPGET, 1L);
      set_custom(method);
      slot->kind = Impl::Kind::kGet;
    }
  }

  // Headers as given; curl's own defaults that the request did not ask for are removed.
  std::string& text = slot->next_text;
  std::vector<size_t>& ends = slot->next_ends;
  text.clear();
  ends.clear();
  auto line = [&](std::string_view a, std::string_view b = {}, std::string_view c = {}) {
    text.append(a).append(b).append(c);
    ends.push_back(text.size());
  };
  // First, where libcurl itself placed it when it asked.
  if (live.asked_gzip) line("Accept-Encoding: gzip");
  for (const auto& [key, values] : req.header.Entries()) {
    // The framing comes from the body itself, never from the header map.
    if (key == "Host" || key == "Content-Length" || key == "Transfer-Encoding" || key == "Trailer") continue;
    for (const auto& v : values) {
      if (v.empty()) {
        if (key == "User-Agent") continue;
        line(key, ";");
      } else {
        line(key, ": ", v);
      }
    }
  }
  if (!req.header.Has("Accept")) line("Accept:");
  if (!req.header.Has("Expect")) line("Expect:");
  if ((req.body || wants_length) && !req.header.Has("Content-Type")) line("Content-Type:");
  if (text != slot->header_text || ends != slot->header_ends) {
    curl_slist* headers = nullptr;
    size_t begin = 0;
    for (size_t end_at : ends) {
      // Each line is copied by curl (no line holds a NUL: such a header was refused above).
      headers = curl_slist_append(headers, text.substr(begin, end_at - begin).c_str());
      begin = end_at;
    }
    curl_easy_setopt(h, CURLOPT_HTTPHEADER, headers);
    curl_slist_free_all(slot->headers);
    slot->headers = headers;
    slot->header_text.swap(text);
    slot->header_ends.swap(ends);
  }

  // The transfer runs in this thread; a cancellation of the request's context wakes the poll at once.
  auto waker = std::make_shared<Waker>();
  waker->multi = slot->multi;
  uint64_t cb = req.ctx.OnCancel([waker] { waker->Wake(); });

  // Cancellation is seen through the callback's flag and the deadline, without taking the context's lock.
  const auto deadline = req.ctx.Deadline();
  auto ctx_done = [&] { return waker->cancelled.load() || (deadline && common::Context::Clock::now() >= *deadline); };
  CURLcode rc = CURLE_OK;
  bool done = false;
  bool cancelled = false;
  curl_multi_add_handle(slot->multi, h);
  for (;;) {
    int running = 0;
    CURLMcode mc = curl_multi_perform(slot->multi, &running);
    if (mc != CURLM_OK) {
      rc = CURLE_FAILED_INIT;
      break;
    }
    int msgs = 0;
    while (CURLMsg* m = curl_multi_info_read(slot->multi, &msgs)) {
      if (m->msg == CURLMSG_DONE && m->easy_handle == h) {
        rc = m->data.result;
        done = true;
      }
    }
    if (done || running == 0) break;
    if (ctx_done()) {
      cancelled = true;
      break;
    }
    int timeout_ms = 1000;
    if (deadline) {
      auto left =
          std::chrono::duration_cast<std::chrono::milliseconds>(*deadline - common::Context::Clock::now()).count();
      timeout_ms = static_cast<int>(std::clamp<long long>(left + 1, 0, 1000));
    }
    curl_multi_poll(slot->multi, nullptr, 0, timeout_ms, nullptr);
  }
  req.ctx.RemoveCallback(cb);
  waker->Detach();
  curl_multi_remove_handle(slot->multi, h);
  // The header lines stay with the handle for the next exchange; a body pointer left behind is
  // never read, since every exchange sets its body or switches the method away from one.
  const bool mismatch = slot->pin.mismatch;
  std::string detail = rc != CURLE_OK ? std::string(slot->errbuf) : std::string();
  // The decoder stays with the slot: what it found is taken before the slot goes back.
  if (live.decoder && !live.decode_failed && rc == CURLE_OK && !live.decoder->Finish()) live.decode_failed = true;
  if (live.decode_failed) {
    rc = live.decoder->code();
    detail = live.decoder->detail();
  }
  Exchange ex = std::move(slot->ex);
  impl_->Give(slot, MaxIdleHandles);

  if (cancelled) {
    // Sent and cut off: a request that changes something may have been carried out.
    if (ex.attempts > 0 && !ex.replayable) {
      if (auto record = common::UnansweredOf(req.ctx)) record->Add(req.method + " " + req.url.Redacted());
    }
    return fail(req.ctx.Err().empty() ? "context canceled" : req.ctx.Err()).WithKind("context");
  }
  if (mismatch) {
    return fail("fingerprint mismatch, provided: " + CertificateFingerprint).WithKind("fingerprint");
  }
  if (ex.refused_again) {
    return fail("the server closed the connection without an answer; the request is not sent again")
        .WithKind("transport");
  }
  if (ex.too_large) {
    return fail("response body larger than the limit of " + FormatByteLimit(ex.max_body)).WithKind("transport");
  }
  if (rc != CURLE_OK) {
    std::string why = curl_easy_strerror(rc);
    if (!detail.empty() && detail != why) why += " (" + detail + ")";
    return fail(why).WithKind("transport");
  }
  if (!ex.saw_status) return fail("malformed HTTP response").WithKind("transport");
  if (ex.asked_gzip) {
    auto enc = ex.resp.header.Get("Content-Encoding");
    if (enc == "gzip") {
      ex.resp.header.Del("Content-Encoding");
      ex.resp.header.Del("Content-Length");
    }
  }
  return std::move(ex.resp);
}

}  // namespace quenmartransport
