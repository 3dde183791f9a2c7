#pragma once

#include <stdexcept>
#include <string>

namespace qel {

/// Ends one transfer. Its description is the reason that the user is given.
class TransferError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

inline std::string tooLargeReason(const std::string& name) {
  return "文件超过 8 GB 上限：" + name;
}

}  // namespace qel
