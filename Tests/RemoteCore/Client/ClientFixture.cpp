#include "ClientFixture.h"

namespace qel::test {

Listener::Listener() {
  server_->onAccept = [arrivals = arrivals_](auto connection) {
    mainQueue().post([arrivals, connection] { arrivals->push_back(connection); });
  };
  server_->start();
}

std::unique_ptr<ScriptedPeer> Listener::accept() {
  if (!waitUntil([this] { return waiting() > 0; })) throw std::runtime_error("nobody connected");
  auto peer = std::make_unique<ScriptedPeer>(arrivals_->front());
  arrivals_->pop_front();
  return peer;
}

AuthAcceptance ClientFixture::acceptance(const std::string& hostCode, bool clipboardEnabled) {
  AuthAcceptance result{.sessionToken = 11,
                        .hostName = "studio",
                        .audioEnabled = true,
                        .clipboardEnabled = clipboardEnabled,
                        .displays = {{.id = 5, .name = "left"}, {.id = 6, .name = "right"}},
                        .streams = {{videoToken, audioToken, fileToken}}};
  result.streams->hostProof = result.expectedProof(hostCode, challenge().salt);
  return result;
}

ClientFixture::~ClientFixture() {
  if (client) client->disconnectAndWait(30s);
}

void ClientFixture::connect(bool autoReconnect) {
  if (!client) client = ClientService::create(timeouts);
  client->setDelegate(seen);
  client->connect("127.0.0.1", code, controlPort.port(), filePort.port(), autoReconnect);
}

void ClientFixture::awaitHello() {
  control = controlPort.accept();
  hello = std::get<Hello>(Hello::decode(control->take(MessageType::hello).value()));
}

void ClientFixture::admit(const AuthAcceptance& result) {
  awaitHello();
  const auto sessions = seen->logged("已连接到 studio");
  control->send(MessageType::authChallenge, challenge().encode());
  EXPECT_EQ(control->take(MessageType::authResponse), Auth::hmac(code, challenge().salt));
  control->send(MessageType::authResult, result.encode());
  ASSERT_TRUE(waitUntil([&] { return seen->logged("已连接到 studio") > sessions; }));
}

void ClientFixture::logIn() {
  connect();
  admit();
}

void ClientFixture::confirmFileConnection() {
  file = filePort.accept();
  EXPECT_EQ(file->take(MessageType::fileHello), FileHelloPayload::encode(fileToken));
  file->send(MessageType::fileReady);
  ASSERT_TRUE(waitUntil([&] { return client->isFileChannelReady(); }));
}

void ClientFixture::settle() {
  control->send(MessageType::notice, NoticePayload::encode("settled"));
  ASSERT_TRUE(waitUntil([&] { return std::erase(seen->notices, "settled") > 0; }));
}

}  // namespace qel::test
