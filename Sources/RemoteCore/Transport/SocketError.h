#pragma once

#include <stdexcept>
#include <string>

namespace qel {

/// `what()` is the text to show to the user.
class SocketError : public std::runtime_error {
 public:
  static SocketError createFailed(const std::string& detail) {
    return {__func__, "无法创建套接字：", detail};
  }
  static SocketError bindFailed(const std::string& detail) { return {__func__, "端口绑定失败：", detail}; }
  static SocketError listenFailed(const std::string& detail) { return {__func__, "监听失败：", detail}; }
  static SocketError connectFailed(const std::string& detail) { return {__func__, "连接失败：", detail}; }

  /// The name of the function above that made it.
  const char* kind() const { return kind_; }
  std::string_view detail() const { return what() + prefixLength_; }

 private:
  SocketError(const char* kind, const std::string& prefix, const std::string& detail)
      : std::runtime_error(prefix + detail), kind_(kind), prefixLength_(prefix.size()) {}

  const char* kind_;
  std::size_t prefixLength_;
};

}  // namespace qel
