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

class gzipCompressor {
 public:
  virtual ~gzipCompressor() = default;
  // Hands back a buffer that compress returned.
  virtual void collectBuffer(Buffer buf) = 0;
  // The whole gzip stream of `body`.
  virtual common::Result<Buffer> compress(std::string_view body) = 0;
};

// Makes a new stream state and buffer per call.
class simpleGzipCompressor : public gzipCompressor {
 public:
  explicit simpleGzipCompressor(int level) : compressionLevel(level) {}
  void collectBuffer(Buffer) override {}
  common::Result<Buffer> compress(std::string_view body) override;
  const int compressionLevel;
};

// Reuses stream states and output buffers across requests.
class pooledGzipCompressor : public gzipCompressor {
 public:
  explicit pooledGzipCompressor(int level) : compressionLevel(level) {}
  ~pooledGzipCompressor() override;
  void collectBuffer(Buffer buf) override;
  common::Result<Buffer> compress(std::string_view body) override;
  const int compressionLevel;

 private:
  struct Writer;
  std::mutex mu_;
  std::vector<Writer*> writers_;
  std::vector<Buffer> buffers_;
};

std::shared_ptr<gzipCompressor> newSimpleGzipCompressor(int level);
std::shared_ptr<gzipCompressor> newPooledGzipCompressor(int level);

// Inflates a gzip stream (used by tests and tools).
common::Result<std::string> GunzipForTest(std::string_view data);

}  // namespace quenmartransport
