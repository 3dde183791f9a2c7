#pragma once

#include <stdexcept>
#include <string>

namespace qel {

/// `what()` is the text to show to the user.
class SocketError : public std::runtime_error {
 public:
  static SocketError createFailed(const std::string& detail) { return {"无法创建套接字：", detail}; }
  static SocketError bindFailed(const std::string& detail) { return {"端口绑定失败：", detail}; }
  static SocketError listenFailed(const std::string& detail) { return {"监听失败：", detail}; }
  static SocketError connectFailed(const std::string& detail) { return {"连接失败：", detail}; }

 private:
  SocketError(const char* prefix, const std::string& detail) : std::runtime_error(prefix + detail) {}
};

}  // namespace qel
