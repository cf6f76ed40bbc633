/*
 * Compresses request bodies to gzip with zlib, either with a fresh stream state for each call or
 * with states and output buffers kept in a mutex-guarded pool. Both compressors check the level,
 * set up a z_stream and run the body through one shared deflate loop. In the pooled one a state
 * goes back by itself at the end of a call, while a buffer goes back only when the caller passes
 * it to CollectBuffer. A bad level surfaces as an error from Compress, not from the constructors.
 */
#include "libs/quenmar-transport/gzip.h"

#include <zlib.h>

#include <cstring>

namespace quenmartransport {
namespace {

constexpr size_t kMaxIdle = 16;

common::Error SetupError(int level) {
  return common::Error("failed setting up up compress request body (level " + std::to_string(level) +
                       "): gzip: invalid compression level: " + std::to_string(level));
}

// In zlib, -1 picks the default level, 0 stores without compressing and 9 compresses hardest.
bool ValidLevel(int level) { return level >= -1 && level <= 9; }

bool InitStream(z_stream* zs, int level) {
  // Zeroed allocator fields make zlib use its own malloc-based allocators.
  std::memset(zs, 0, sizeof(*zs));
  // 15 window bits plus 16 selects the gzip wrapper.
  return deflateInit2(zs, level, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY) == Z_OK;
}

// Runs one complete stream through `zs` into `out`.
common::Status Deflate(z_stream* zs, std::string_view body, std::string& out) {
  zs->next_in = reinterpret_cast<Bytef*>(const_cast<char*>(body.data()));
  zs->avail_in = static_cast<uInt>(body.size());
  out.resize(deflateBound(zs, static_cast<uLong>(body.size())) + 32);
  size_t produced = 0;
  for (;;) {
    // Z_FINISH with a full buffer yields Z_OK or Z_BUF_ERROR, so the loop doubles the space and
    // goes on from `produced` until Z_STREAM_END.
    if (produced == out.size()) out.resize(out.size() * 2);
    zs->next_out = reinterpret_cast<Bytef*>(out.data() + produced);
    zs->avail_out = static_cast<uInt>(out.size() - produced);
    int rc = deflate(zs, Z_FINISH);
    produced = out.size() - zs->avail_out;
    if (rc == Z_STREAM_END) break;
    if (rc != Z_OK && rc != Z_BUF_ERROR) {
      return common::Error(std::string("failed to compress request body (during close): ") +
                           (zs->msg ? zs->msg : "deflate error"));
    }
  }
  out.resize(produced);
  return common::Status::Ok();
}

}  // namespace

common::Result<Buffer> SimpleGzipCompressor::Compress(std::string_view body) {
  if (!ValidLevel(compressionLevel)) return SetupError(compressionLevel);
  z_stream zs;
  if (!InitStream(&zs, compressionLevel)) return SetupError(compressionLevel);
  auto buf = std::make_shared<std::string>();
  common::Status st = Deflate(&zs, body, *buf);
  deflateEnd(&zs);
  if (!st.ok()) return st.error();
  return buf;
}

struct PooledGzipCompressor::Writer {
  // Writers are held by pointer because zlib's internal state points back to its z_stream, which
  // therefore must not be copied or moved.
  z_stream zs;
  bool ok = false;
};

PooledGzipCompressor::~PooledGzipCompressor() {
  for (Writer* w : writers_) {
    if (w->ok) deflateEnd(&w->zs);
    delete w;
  }
}

common::Result<Buffer> PooledGzipCompressor::Compress(std::string_view body) {
  Writer* w = nullptr;
  Buffer buf;
  {
    // The lock covers only the pool lists; compression runs outside it, on a state and buffer no
    // other call can reach.
    std::lock_guard<std::mutex> lock(mu_);
    if (!writers_.empty()) {
      w = writers_.back();
      writers_.pop_back();
    }
    if (!buffers_.empty()) {
      buf = buffers_.back();
      buffers_.pop_back();
    }
  }
  if (!w) {
    w = new Writer;
    w->ok = ValidLevel(compressionLevel) && InitStream(&w->zs, compressionLevel);
  }
  // The writer goes back to the pool on every way out, even a failed one.
  auto give_back = [&] {
    std::lock_guard<std::mutex> lock(mu_);
    if (writers_.size() < kMaxIdle) {
      writers_.push_back(w);
    } else {
      if (w->ok) deflateEnd(&w->zs);
      delete w;
    }
  };
  // A writer whose setup failed is pooled with ok == false, so later calls that draw it fail here
  // without another setup attempt.
  if (!w->ok) {
    give_back();
    return SetupError(compressionLevel);
  }
  if (!buf) buf = std::make_shared<std::string>();
  buf->clear();
  // Rewinds a state used before, whether its last run succeeded or not, and keeps its memory and
  // level.
  deflateReset(&w->zs);
  common::Status st = Deflate(&w->zs, body, *buf);
  give_back();
  if (!st.ok()) return st.error();
  return buf;
}

void PooledGzipCompressor::CollectBuffer(Buffer buf) {
  if (!buf) return;
  std::lock_guard<std::mutex> lock(mu_);
  // The next Compress may clear and overwrite this same string, so the caller must be done with
  // it. Beyond kMaxIdle the reference is just dropped.
  if (buffers_.size() < kMaxIdle) buffers_.push_back(std::move(buf));
}

std::shared_ptr<GzipCompressor> NewSimpleGzipCompressor(int level) {
  return std::make_shared<SimpleGzipCompressor>(level);
}
std::shared_ptr<GzipCompressor> NewPooledGzipCompressor(int level) {
  return std::make_shared<PooledGzipCompressor>(level);
}

common::Result<std::string> GunzipForTest(std::string_view data) {
  z_stream zs;
  std::memset(&zs, 0, sizeof(zs));
  // Adding 32 to the window bits makes zlib detect a gzip or zlib header by itself.
  if (inflateInit2(&zs, 15 + 32) != Z_OK) return common::Error("inflate init failed");
  zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
  zs.avail_in = static_cast<uInt>(data.size());
  std::string out;
  char chunk[16384];
  int rc;
  do {
    zs.next_out = reinterpret_cast<Bytef*>(chunk);
    zs.avail_out = sizeof(chunk);
    rc = inflate(&zs, Z_NO_FLUSH);
    // Truncated or empty input ends here too: with no bytes left to read, inflate returns
    // Z_BUF_ERROR.
    if (rc != Z_OK && rc != Z_STREAM_END) {
      inflateEnd(&zs);
      return common::Error("invalid gzip stream");
    }
    out.append(chunk, sizeof(chunk) - zs.avail_out);
  } while (rc != Z_STREAM_END);
  inflateEnd(&zs);
  return out;
}

}  // namespace quenmartransport
