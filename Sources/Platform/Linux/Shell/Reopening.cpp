#include "Platform/Reopening.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>

#include "Platform/Identifier.h"
#include "Platform/Linux/Shell/SessionBus.h"

namespace qel {
namespace {

constexpr auto objectPath = "/org/qel/remote";
constexpr auto interfaceName = "org.freedesktop.Application";
constexpr int answerLimitMillis = 3000;

}  // namespace

class Reopening::Listener : public QObject {
  Q_OBJECT

 public:
  Listener(const QDBusConnection& bus, Work onReopen) : bus_(bus), onReopen_(std::move(onReopen)) {
    bus_.registerObject(objectPath, interfaceName, this, QDBusConnection::ExportAllSlots);
    isFirst_ =
        bus_.interface()->registerService(applicationIdentifier, QDBusConnectionInterface::QueueService) ==
        QDBusConnectionInterface::ServiceRegistered;
  }

  ~Listener() override { bus_.unregisterService(applicationIdentifier); }

  bool handOver() const {
    if (isFirst_) return false;
    auto request =
        QDBusMessage::createMethodCall(applicationIdentifier, objectPath, interfaceName, "Activate");
    request << QVariantMap();
    return bus_.call(request, QDBus::Block, answerLimitMillis).type() == QDBusMessage::ReplyMessage;
  }

 public Q_SLOTS:
  void Activate(const QVariantMap&) { onReopen_(); }

 private:
  QDBusConnection bus_;
  const Work onReopen_;
  bool isFirst_ = false;
};

Reopening::Reopening(Work onReopen) {
  if (const auto bus = sessionBus()) listener_ = std::make_unique<Listener>(*bus, std::move(onReopen));
}

Reopening::~Reopening() = default;

bool Reopening::handOver() const {
  return listener_ && listener_->handOver();
}

}  // namespace qel

#include "Reopening.moc"
