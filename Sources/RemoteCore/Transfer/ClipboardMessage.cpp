#include "RemoteCore/Transfer/ClipboardMessage.h"

#include "RemoteCore/Wire/Message.h"

namespace qel {

std::optional<Bytes> frameClipboard(const ClipboardContent& content,
                                    const std::function<void(const std::string&)>& log) {
  if (const auto* text = content.asText(); text && text->size() > ClipboardPayload::maxTextLength) {
    log("剪贴板文本超过 1 MB，未同步");
    return std::nullopt;
  }
  return MessageChannel::frame(MessageType::clipboard, ClipboardPayload::encode(content));
}

}  // namespace qel
