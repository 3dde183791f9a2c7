/*
 * Builds protocol errors by pairing each kind with a Chinese text, into which the factories put
 * the field's name, the length in bytes or the reason they are given.
 */
#include "RemoteCore/Wire/ProtocolError.h"

namespace qel {

ProtocolError ProtocolError::malformed(const std::string& field) {
  return {Kind::malformed, "协议数据损坏 (" + field + ")"};
}

ProtocolError ProtocolError::frameTooLarge(std::int64_t length) {
  return {Kind::frameTooLarge, "数据帧过大 (" + std::to_string(length) + " 字节)"};
}

ProtocolError ProtocolError::authFailed(const std::string& reason) {
  return {Kind::authFailed, "认证失败：" + reason};
}

ProtocolError ProtocolError::connectionClosed() {
  return {Kind::connectionClosed, "连接已断开"};
}

}  // namespace qel
