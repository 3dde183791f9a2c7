#pragma once

#include <QQmlEngine>
#include <QSize>
#include <QVariantList>

#include "Platform/KeepAwake.h"
#include "QELRemote/Models/StatsText.h"
#include "QELRemote/Models/VideoFrameSink.h"
#include "QELRemote/Models/ViewModel.h"
#include "RemoteCore/Client/ClientService.h"

namespace qel {

/// The state of the controller role as the views see it, and what they can do with it. Main thread only.
///
/// An empty text stands for none.
class ClientViewModel : public ViewModel, private ClientServiceDelegate {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON
  Q_PROPERTY(bool isConnected READ isConnected NOTIFY stateChanged)
  Q_PROPERTY(bool isBusy READ isBusy NOTIFY stateChanged)
  Q_PROPERTY(QString statusTitle READ statusTitle NOTIFY stateChanged)
  Q_PROPERTY(QString failureNotice READ failureNotice NOTIFY failureNoticeChanged)
  Q_PROPERTY(bool probing READ probing NOTIFY probeChanged)
  Q_PROPERTY(QString probeMessage READ probeMessage NOTIFY probeChanged)
  Q_PROPERTY(bool probeSucceeded READ probeSucceeded NOTIFY probeChanged)

  Q_PROPERTY(QString hostName READ hostName NOTIFY hostInfoChanged)
  Q_PROPERTY(bool hostAudioEnabled MEMBER hostAudioEnabled_ NOTIFY hostInfoChanged)
  Q_PROPERTY(bool isLocalConnection READ isLocalConnection NOTIFY isLocalConnectionChanged)
  Q_PROPERTY(qel::StatsText stats MEMBER stats_ NOTIFY statsChanged)
  Q_PROPERTY(QVariantList displayChoices READ displayChoices NOTIFY displaysChanged)
  Q_PROPERTY(QSize videoSize READ videoSize NOTIFY videoFormatChanged)
  Q_PROPERTY(QString videoSizeText READ videoSizeText NOTIFY videoFormatChanged)
  Q_PROPERTY(QString videoCodec READ videoCodec NOTIFY videoFormatChanged)
  Q_PROPERTY(qel::VideoFrameSink* frameSink READ frameSink CONSTANT)

  Q_PROPERTY(bool relativeMouse READ relativeMouse WRITE setRelativeMouse NOTIFY relativeMouseChanged)
  Q_PROPERTY(bool showStats MEMBER showStats_ NOTIFY showStatsChanged)
  Q_PROPERTY(bool muted READ muted NOTIFY soundChanged)
  Q_PROPERTY(double volume READ volume WRITE setVolume NOTIFY soundChanged)
  Q_PROPERTY(bool autoReconnect READ autoReconnect WRITE setAutoReconnect NOTIFY optionsChanged)
  Q_PROPERTY(bool clipboardEnabled READ clipboardEnabled WRITE setClipboardEnabled NOTIFY optionsChanged)

 public:
  static ClientViewModel& shared();
  static ClientViewModel* create(QQmlEngine*, QJSEngine*) { return keptByUs(shared()); }
  explicit ClientViewModel(std::shared_ptr<ClientService> service);

  /// Whether the text names this machine.
  static bool isLocalHost(const QString& host);

  ClientService& service() const { return *service_; }
  VideoFrameSink* frameSink() { return &frameSink_; }

  const ClientState& state() const { return state_; }
  bool isConnected() const { return stateIs<clientState::Connected>(); }
  bool isBusy() const { return stateIs<clientState::Connecting>() || stateIs<clientState::Authenticating>(); }
  bool isRetrying() const { return stateIs<clientState::Failed>() && autoReconnect_; }
  bool canDisconnect() const { return isConnected() || isBusy() || isRetrying(); }
  QString statusTitle() const;
  /// Why the connection failed, unless a connection test has since said the same or better.
  QString failureNotice() const;
  bool probing() const { return probing_; }
  const QString& probeMessage() const { return probeMessage_; }
  bool probeSucceeded() const { return probeSucceeded_; }

  const QString& hostName() const { return hostName_; }
  bool isLocalConnection() const { return isLocalConnection_; }
  std::optional<DisplayInfo> activeDisplay() const;
  /// The entries of the display menu: id, title and active.
  QVariantList displayChoices() const;
  QSize videoSize() const { return videoSize_; }
  QString videoSizeText() const { return pictureSizeText(videoSize_.width(), videoSize_.height()); }
  const QString& videoCodec() const { return videoCodec_; }

  bool relativeMouse() const { return relativeMouse_; }
  void setRelativeMouse(bool relative);
  bool muted() const { return muted_; }
  double volume() const { return volume_; }
  void setVolume(double volume);
  // These two are remembered for the next run.
  bool autoReconnect() const { return autoReconnect_; }
  void setAutoReconnect(bool enabled);
  bool clipboardEnabled() const { return clipboardEnabled_; }
  void setClipboardEnabled(bool enabled);

  void connect(const QString& host, const QString& password, std::uint16_t port);
  Q_INVOKABLE void disconnectFromHost();
  void testConnection(const QString& host, std::uint16_t port);
  /// Also takes a failure off the form.
  void clearProbeResult();

  void sendInput(const RemoteInputEvent& event);
  void sendFiles(const QList<QUrl>& urls) override;
  /// Sends the files among the URLs. False when there are none, which refuses the drop.
  Q_INVOKABLE bool dropFiles(const QList<QUrl>& urls);
  Q_INVOKABLE void cancelTransfer(uint id) { service_->cancelTransfer(id); }
  Q_INVOKABLE void selectDisplay(uint id);
  Q_INVOKABLE void toggleMute();
  Q_INVOKABLE void copyLogs();

 Q_SIGNALS:
  void stateChanged();
  void failureNoticeChanged();
  void probeChanged();
  void hostInfoChanged();
  void isLocalConnectionChanged();
  void statsChanged();
  /// The list, or which of them is active.
  void displaysChanged();
  void videoFormatChanged();
  void relativeMouseChanged();
  void showStatsChanged();
  void soundChanged();
  void optionsChanged();

 private:
  template <class State>
  bool stateIs() const {
    return std::holds_alternative<State>(state_);
  }
  void setProbeResult(bool succeeded, const QString& message);
  void setVideoFormat(QSize size, const QString& codec);

  void didChangeState(const ClientState& state) override;
  void didReceiveVideoFormat(const VideoFormat& format) override;
  void didDecodeFrame(const PixelBufferRef& picture, std::int64_t ptsMicros) override;
  void didUpdateStats(const ClientStats& stats) override;
  void didUpdateDisplays(const std::vector<DisplayInfo>& displays,
                         std::optional<std::uint32_t> activeDisplayID) override;
  void didLog(const std::string& line) override;
  void didReceiveHostInfo(const std::string& hostName, bool audioEnabled, bool clipboardEnabled) override;
  void didUpdateTransfer(const TransferProgress& progress) override;
  void didReceiveClipboard(const std::string& summary) override;
  void didReceiveNotice(const std::string& notice) override;

  const std::shared_ptr<ClientService> service_;
  /// Owns nothing: it is what the service and late answers hold weakly.
  const std::shared_ptr<ClientViewModel> self_{this, [](ClientViewModel*) {}};
  VideoFrameSink frameSink_;
  std::optional<KeepAwake> activity_;

  ClientState state_;
  bool probing_ = false;
  QString probeMessage_;
  bool probeSucceeded_ = false;

  QString hostName_;
  bool hostAudioEnabled_ = true;
  bool isLocalConnection_ = false;
  StatsText stats_;
  std::vector<DisplayInfo> displays_;
  std::optional<std::uint32_t> activeDisplayID_;
  QSize videoSize_{0, 0};
  QString videoCodec_;

  bool relativeMouse_ = false;
  bool showStats_ = true;
  bool muted_ = false;
  double volume_ = 0.8;
  bool autoReconnect_;
  bool clipboardEnabled_;
};

}  // namespace qel
