#include "QELRemote/SelfTest/TestFile.h"

#include <fmt/format.h>

#include <QFile>
#include <ctime>
#include <stdexcept>

#include "Platform/Crypto.h"
#include "QELRemote/SelfTest/SelfTestSettings.h"
#include "RemoteCore/Transfer/ReceiveFolder.h"

namespace qel::selfTest {

namespace fs = std::filesystem;

TestFile::TestFile(const std::string& prefix, std::uint64_t size)
    : path_(fs::temp_directory_path() / fmt::format("{}{}.bin", prefix, std::time(nullptr))), size_(size) {
  // The name is easy to guess and the folder is shared, so what lies there already is never written through.
  QFile file(path_);
  if (!file.open(QFile::NewOnly | QFile::Unbuffered))
    throw std::runtime_error(file.errorString().toStdString());
  Bytes block;
  for (std::uint64_t written = 0; written < size; written += block.size()) {
    block.resize(std::min(mebibyte, size - written));
    fillWithSecureRandom(block);
    if (file.write(asText(block).data(), block.size()) != std::ssize(block)) {
      const auto reason = file.errorString().toStdString();
      file.remove();
      throw std::runtime_error(reason);
    }
  }
}

TestFile::~TestFile() {
  std::error_code ignored;
  fs::remove(path_, ignored);
  removeReceived();
}

bool TestFile::hasArrived(const TransferProgress& progress) const {
  return progress.direction == TransferProgress::Direction::receiving && progress.finished &&
         progress.fileName == name();
}

std::optional<std::uint64_t> TestFile::receivedSize() const {
  std::error_code error;
  const std::uint64_t size = fs::file_size(defaultTransferDirectory() / name(), error);
  return error ? std::nullopt : std::optional(size);
}

int TestFile::removeReceived() const {
  int count = 0;
  std::error_code ignored;
  for (const auto& entry : fs::directory_iterator(defaultTransferDirectory(), ignored)) {
    if (!entry.path().filename().native().starts_with(path_.stem().native())) continue;
    fs::remove(entry, ignored);
    ++count;
  }
  return count;
}

}  // namespace qel::selfTest
