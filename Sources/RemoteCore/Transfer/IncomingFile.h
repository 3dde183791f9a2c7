#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include "Platform/Bytes.h"
#include "Platform/Descriptor.h"
#include "RemoteCore/Transfer/ProgressMeter.h"

namespace qel {

/// One file on its way from the peer. Dropping it deletes the file, unless `complete` has succeeded.
class IncomingFile {
 public:
  IncomingFile(std::uint32_t id, std::string safeName, std::uint64_t size);
  IncomingFile(const IncomingFile&) = delete;
  IncomingFile& operator=(const IncomingFile&) = delete;
  ~IncomingFile();

  const std::filesystem::path& url() const { return url_; }
  ProgressMeter& meter() { return meter_; }

  // Each throws TransferError.

  /// Takes the first free one of "name.ext", "name (1).ext" and so on.
  void create(const std::filesystem::path& folder);
  void append(ByteSpan data);
  void complete();

 private:
  ProgressMeter meter_;
  std::filesystem::path url_;
  Descriptor file_;
  bool isPartial_ = false;
};

}  // namespace qel
