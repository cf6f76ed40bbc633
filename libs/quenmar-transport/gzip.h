#pragma once
// Gzip compression of request bodies.
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "libs/common/result.h"

namespace quenmartransport {

using Buffer = std::shared_ptr<std::string>;

class GzipCompressor {
 public:
  virtual ~GzipCompressor() = default;
  // Hands back a buffer that Compress returned.
  virtual void CollectBuffer(Buffer buf) = 0;
  // The whole gzip stream of `body`.
  virtual common::Result<Buffer> Compress(std::string_view body) = 0;
};

// Makes a new stream state and buffer per call.
class SimpleGzipCompressor : public GzipCompressor {
 public:
  explicit SimpleGzipCompressor(int level) : compressionLevel(level) {}
  void CollectBuffer(Buffer) override {}
  common::Result<Buffer> Compress(std::string_view body) override;
  const int compressionLevel;
};

// Reuses stream states and output buffers across requests.
class PooledGzipCompressor : public GzipCompressor {
 public:
  explicit PooledGzipCompressor(int level) : compressionLevel(level) {}
  ~PooledGzipCompressor() override;
  void CollectBuffer(Buffer buf) override;
  common::Result<Buffer> Compress(std::string_view body) override;
  const int compressionLevel;

 private:
  struct Writer;
  std::mutex mu_;
  std::vector<Writer*> writers_;
  std::vector<Buffer> buffers_;
};

std::shared_ptr<GzipCompressor> NewSimpleGzipCompressor(int level);
std::shared_ptr<GzipCompressor> NewPooledGzipCompressor(int level);

// Inflates a gzip stream (used by tests and tools).
common::Result<std::string> GunzipForTest(std::string_view data);

}  // namespace quenmartransport
