#include "QELRemote/Models/ConnectFormModel.h"

#include <QPointer>

#include "Platform/Pasteboard.h"
#include "QELRemote/Models/ConnectionLink.h"
#include "QELRemote/Models/PortText.h"
#include "RemoteCore/Wire/Ports.h"

namespace qel {
namespace {

constexpr auto hostKey = "qel.host";
constexpr auto portKey = "qel.port";

QString storedText(const char* key) {
  return QString::fromStdString(Settings().text(key).value_or(""));
}

}  // namespace

ConnectFormModel::ConnectFormModel(ClientViewModel& model, SavedHostStore& savedHosts)
    : model_(model), savedHosts_(savedHosts), host_(storedText(hostKey)), port_(storedText(portKey)) {
  if (port_.isEmpty()) port_ = QString::number(Ports::control);
  QObject::connect(this, &ConnectFormModel::edited, &model_, &ClientViewModel::clearProbeResult);
}

std::uint16_t ConnectFormModel::portNumber() const {
  return parsePort(port_.trimmed().toStdString());
}

void ConnectFormModel::connect() {
  if (model_.isBusy()) return;
  Settings().setText(hostKey, host_.trimmed().toStdString());
  Settings().setText(portKey, port_.toStdString());
  model_.connect(host_, password_, portNumber());
}

void ConnectFormModel::pasteConnectionInfo() {
  Pasteboard::general()->requestText([form = QPointer(this)](const std::optional<std::string>& text) {
    if (form) form->paste(QString::fromStdString(text.value_or("")).trimmed());
  });
}

void ConnectFormModel::paste(const QString& text) {
  if (text.isEmpty()) return model_.showToast("剪贴板没有文本");

  const auto link = ConnectionLink::parse(text);
  const ConnectionLink pasted = link.value_or(ConnectionLink{.code = text});
  if (pasted.host) host_ = *pasted.host;
  if (pasted.port) port_ = QString::number(*pasted.port);
  if (pasted.code) password_ = *pasted.code;
  Q_EMIT edited();
  model_.showToast(link ? "已粘贴连接信息" : "已粘贴连接码");
}

void ConnectFormModel::applySavedHost(const SavedHost& saved) {
  host_ = saved.host;
  port_ = QString::number(saved.port);
  password_ = savedHosts_.readCode(saved.id).value_or("");
  Q_EMIT edited();
}

void ConnectFormModel::saveHost(const QString& name) {
  if (host_.trimmed().isEmpty()) return model_.showToast("请先填写主机地址");
  const bool codeStored = savedHosts_.add(name, host_, portNumber(), password_);
  model_.showToast(codeStored ? "已保存设备" : "已保存设备，但连接码未能存入钥匙串");
}

}  // namespace qel
