#include "RemoteCore/Transfer/IncomingFile.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "Platform/Downloads.h"
#include "RemoteCore/Transfer/TransferError.h"

namespace qel {
namespace {

constexpr mode_t ownerOnly = 0600;
constexpr int maxCopyNumber = 999;

std::string numberedName(const std::string& name, int number) {
  if (number == 0) return name;
  // Neither a leading nor a trailing dot starts an extension.
  const auto dot = name.rfind('.');
  const auto base = dot == std::string::npos || dot == 0 || dot + 1 == name.size() ? name.size() : dot;
  return fmt::format("{} ({}){}", name.substr(0, base), number, name.substr(base));
}

[[noreturn]] void throwWriteError() {
  throw TransferError("写入文件失败：" + errorText(errno));
}

}  // namespace

IncomingFile::IncomingFile(std::uint32_t id, std::string safeName, std::uint64_t size)
    : meter_(id, std::move(safeName), TransferProgress::Direction::receiving) {
  meter_.setTotal(size);
}

IncomingFile::~IncomingFile() {
  if (isPartial_) ::unlink(url_.c_str());
}

void IncomingFile::create(const std::filesystem::path& folder) {
  for (int number = 0; number <= maxCopyNumber; ++number) {
    url_ = folder / numberedName(meter_.name(), number);
    // O_EXCL also refuses a symbolic link, even one that leads nowhere.
    const int fd = ::open(url_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, ownerOnly);
    if (fd >= 0) {
      file_ = Descriptor(fd);
      isPartial_ = true;
      return;
    }
    if (errno != EEXIST) break;
  }
  throw TransferError("无法创建文件：" + meter_.name());
}

void IncomingFile::append(ByteSpan data) {
  if (data.size() > meter_.remaining()) throw TransferError("文件超出声明大小，已中止");
  while (!data.empty()) {
    const auto count = TEMP_FAILURE_RETRY(::write(file_.get(), data.data(), data.size()));
    if (count < 0) throwWriteError();
    meter_.add(count);
    data = data.subspan(count);
  }
}

void IncomingFile::complete() {
  if (meter_.remaining() > 0) {
    throw TransferError(fmt::format("文件不完整（{}/{} 字节），已删除", meter_.done(), meter_.total()));
  }
  ::fchmod(file_.get(), ownerOnly);
  quarantine(file_.get());
  // Network file systems report a full disk only now.
  if (!file_.close()) throwWriteError();
  isPartial_ = false;
}

}  // namespace qel
