#pragma once

#include <QQmlEngine>

#include "QELRemote/Models/HostTexts.h"
#include "QELRemote/Models/ViewModel.h"
#include "RemoteCore/Host/HostService.h"

namespace qel {

/// The host role as the user sees and steers it. Main thread only.
class HostViewModel : public ViewModel, public HostServiceDelegate {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON

  Q_PROPERTY(bool isRunning READ isRunning NOTIFY stateChanged)
  Q_PROPERTY(bool isConnected READ isConnected NOTIFY stateChanged)
  Q_PROPERTY(QString statusTitle READ statusTitle NOTIFY stateChanged)
  Q_PROPERTY(QString statusSubtitle READ statusSubtitle NOTIFY stateChanged)
  Q_PROPERTY(QColor statusColor READ statusColor NOTIFY stateChanged)
  Q_PROPERTY(QVariantMap stats MEMBER stats_ NOTIFY statsChanged)
  Q_PROPERTY(QVariantList displays MEMBER displays_ NOTIFY displaysChanged)

  // Presets and codecs go by their numbers, which are also their places among the titles.
  Q_PROPERTY(int quality READ quality WRITE setQuality NOTIFY settingsChanged)
  Q_PROPERTY(int fps READ fps WRITE setFps NOTIFY settingsChanged)
  Q_PROPERTY(int codecPreference READ codecPreference WRITE setCodecPreference NOTIFY settingsChanged)
  Q_PROPERTY(bool audioEnabled READ audioEnabled WRITE setAudioEnabled NOTIFY settingsChanged)
  Q_PROPERTY(bool clipboardEnabled READ clipboardEnabled WRITE setClipboardEnabled NOTIFY settingsChanged)
  Q_PROPERTY(
      bool allowIncomingFiles READ allowIncomingFiles WRITE setAllowIncomingFiles NOTIFY settingsChanged)
  Q_PROPERTY(QString qualityDetail READ qualityDetail NOTIFY settingsChanged)
  Q_PROPERTY(QString fpsDetail READ fpsDetail NOTIFY settingsChanged)
  Q_PROPERTY(QStringList qualityTitles READ qualityTitles CONSTANT)
  Q_PROPERTY(QVariantList frameRates READ frameRateChoices CONSTANT)
  Q_PROPERTY(QStringList codecTitles READ codecTitles CONSTANT)

  Q_PROPERTY(QString revealedPassword READ revealedPassword NOTIFY credentialsChanged)
  Q_PROPERTY(QString credentialNotice MEMBER credentialNotice_ NOTIFY credentialsChanged)
  Q_PROPERTY(QString primaryAddress READ primaryAddress NOTIFY addressesChanged)
  Q_PROPERTY(QString otherAddresses READ otherAddresses NOTIFY addressesChanged)
  Q_PROPERTY(QString hostName READ hostName NOTIFY addressesChanged)
  Q_PROPERTY(int controlPort READ controlPort CONSTANT)

  Q_PROPERTY(bool hasScreenPermission MEMBER hasScreenPermission_ NOTIFY permissionsChanged)
  Q_PROPERTY(bool hasAXPermission MEMBER hasAXPermission_ NOTIFY permissionsChanged)
  Q_PROPERTY(bool launchAtLogin MEMBER launchAtLogin_ NOTIFY unattendedChanged)
  Q_PROPERTY(bool autoStartHost MEMBER autoStartHost_ NOTIFY unattendedChanged)
  Q_PROPERTY(QString applicationPath READ applicationPath CONSTANT)

 public:
  static std::shared_ptr<HostViewModel> make(const ViewModelTimes& times = {}, Duration pollInterval = 2s);
  static HostViewModel& shared();
  static HostViewModel* create(QQmlEngine*, QJSEngine*) { return keptByUs(shared()); }

  HostService& service() const { return *service_; }
  const QString& password() const { return password_; }

  bool isConnected() const { return std::holds_alternative<hostState::Connected>(state_); }
  bool isRunning() const { return isConnected() || std::holds_alternative<hostState::Waiting>(state_); }
  QString statusTitle() const { return hostTexts::status(state_).title; }
  QString statusSubtitle() const { return hostTexts::status(state_).subtitle; }
  QColor statusColor() const { return hostTexts::status(state_).color; }

  int quality() const { return static_cast<int>(settings_.quality); }
  int fps() const { return settings_.fps; }
  int codecPreference() const { return static_cast<int>(settings_.codecPreference); }
  bool audioEnabled() const { return settings_.audioEnabled; }
  bool clipboardEnabled() const { return settings_.clipboardEnabled; }
  bool allowIncomingFiles() const { return settings_.allowIncomingFiles; }
  void setQuality(int number) { change(settings_.quality, static_cast<QualityPreset>(number)); }
  void setFps(int fps) { change(settings_.fps, fps); }
  void setCodecPreference(int number) {
    change(settings_.codecPreference, static_cast<CodecPreference>(number));
  }
  void setAudioEnabled(bool on) { change(settings_.audioEnabled, on); }
  void setClipboardEnabled(bool on) { change(settings_.clipboardEnabled, on); }
  void setAllowIncomingFiles(bool on) { change(settings_.allowIncomingFiles, on); }
  QString qualityDetail() const;
  QString fpsDetail() const { return hostTexts::frameRateDetail(fps()); }
  static QStringList qualityTitles();
  static QVariantList frameRateChoices();
  static QStringList codecTitles();

  QString revealedPassword() const { return hostTexts::revealedPassword(password_); }
  QString primaryAddress() const { return hostTexts::primaryAddress(addresses_); }
  QString otherAddresses() const { return hostTexts::otherAddresses(addresses_); }
  static QString hostName();
  static int controlPort();
  static QString applicationPath();

  void start();
  void autoStartIfNeeded();
  /// Stops a running host, and starts any other.
  Q_INVOKABLE void toggle();
  Q_INVOKABLE void refreshPermissions();
  Q_INVOKABLE void setAutoStartHost(bool on);
  Q_INVOKABLE void selectDisplay(unsigned displayID);

  // HostViewModelOperations.cpp
  Q_INVOKABLE void disconnectClient();
  Q_INVOKABLE void cancelTransfer(unsigned id);
  Q_INVOKABLE void sendFiles(const QList<QUrl>& urls) override;
  Q_INVOKABLE void copy(const QString& text);
  Q_INVOKABLE void copyPassword();
  Q_INVOKABLE void copyConnectionInfo();
  Q_INVOKABLE void regeneratePassword();
  Q_INVOKABLE void dismissCredentialNotice();
  Q_INVOKABLE void setLaunchAtLogin(bool on);
  Q_INVOKABLE void restartApp();
  Q_INVOKABLE void openScreenRecordingSettings() const;
  Q_INVOKABLE void openAccessibilitySettings() const;
  Q_INVOKABLE bool requestScreenPermission();
  Q_INVOKABLE bool requestAccessibilityPermission();
  /// Safe to pass on: it names neither the addresses nor the code.
  Q_INVOKABLE QString diagnosticReport() const;

  void didChangeState(const HostState& state) override;
  void didUpdateStats(const HostStats& stats) override;
  void didUpdateDisplays(const std::vector<DisplayInfo>& displays) override;
  void didLog(const std::string& line) override;
  void didUpdateTransfer(const TransferProgress& progress) override;
  void didReceiveClipboard(const std::string& summary) override;

 Q_SIGNALS:
  void stateChanged();
  void statsChanged();
  void displaysChanged();
  void settingsChanged();
  void credentialsChanged();
  void addressesChanged();
  void permissionsChanged();
  void unattendedChanged();

 private:
  HostViewModel(const ViewModelTimes& times, Duration pollInterval);

  template <class Value>
  void change(Value& setting, Value value) {
    if (std::exchange(setting, value) != value) applySettings();
  }

  void applySettings();
  /// The part of refreshPermissions() that never leads to a start.
  void readPermissionsAndAddresses();
  void copyConcealed(const QString& text);

  HostSettings settings_;
  const std::shared_ptr<HostService> service_;
  HostState state_;
  QVariantMap stats_ = hostTexts::stats({});
  QVariantList displays_;
  QString password_;
  QString credentialNotice_;
  std::vector<std::string> addresses_;
  bool hasScreenPermission_ = false;
  bool hasAXPermission_ = false;
  bool launchAtLogin_;
  bool autoStartHost_;
  QueueSource permissionTimer_;
  QueueSource autoStart_;
  QueueSource quit_;
};

}  // namespace qel
