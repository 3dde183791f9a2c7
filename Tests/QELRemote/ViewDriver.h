#pragma once

#include <gtest/gtest.h>

#include <QAccessible>
#include <QMimeData>
#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include "QELRemote/Views/ViewEngine.h"
#include "Support/Wait.h"

namespace qel::test {

/// Shows a window and works it as a user would. Things are found by what a screen reader would call them.
/// Any warning from QML fails the test.
class ViewDriver {
 public:
  /// `window` is QML for a Window; the modules QtQuick and QEL are imported.
  explicit ViewDriver(const QByteArray& window) {
    QObject::connect(&engine_, &QQmlEngine::warnings, [](const QList<QQmlError>& warnings) {
      for (const QQmlError& warning : warnings) ADD_FAILURE() << warning.toString().toStdString();
    });
    QQmlComponent component(&engine_);
    component.setData("import QtQuick\nimport QEL\n" + window, QUrl("qrc:/Test.qml"));
    window_.reset(qobject_cast<QQuickWindow*>(component.create()));
    if (!window_) throw std::runtime_error(component.errorString().toStdString());
    window_->show();
    EXPECT_TRUE(waitUntil([&] { return window_->isExposed() && window_->isActive(); }));
  }

  QQuickWindow& window() const { return *window_; }

  /// The topmost visible item of that name, or null.
  QQuickItem* find(const QString& name) const { return find(window_->contentItem(), name); }
  [[nodiscard]] bool shows(const QString& name) const {
    return waitUntil([&] { return find(name) != nullptr; });
  }
  [[nodiscard]] bool hides(const QString& name) const {
    return waitUntil([&] { return find(name) == nullptr; });
  }

  /// Waits for the item, and throws if it never comes. `across` is the place within its width, from 0 to 1.
  void click(const QString& name, Qt::MouseButton button = Qt::LeftButton, qreal across = 0.5) const {
    if (!shows(name)) throw std::runtime_error("nothing to click is called " + name.toStdString());
    // Drawing settles the layout.
    window_->grabWindow();
    const QQuickItem* item = find(name);
    const QPointF place = item->mapToScene({item->width() * across, item->height() / 2});
    QTest::mouseClick(window_.get(), button, {}, place.toPoint());
  }

  void press(Qt::Key key, Qt::KeyboardModifiers modifiers = {}) const {
    QTest::keyClick(window_.get(), key, modifiers);
  }

  /// Replaces the text of a field with ASCII text.
  void fill(const QString& field, std::string_view text) const {
    click(field, Qt::LeftButton, 0.1);
    press(Qt::Key_A, Qt::ControlModifier);
    press(Qt::Key_Backspace);
    for (const char character : text) QTest::keyClick(window_.get(), character);
  }

  QString textOf(const QString& field) const { return find(field)->property("text").toString(); }

  /// Drops onto the middle of the window, and tells whether the drop was accepted.
  bool drop(const QList<QUrl>& urls) const {
    QMimeData data;
    data.setUrls(urls);
    const QPoint middle(window_->width() / 2, window_->height() / 2);
    QDragEnterEvent enter(middle, Qt::CopyAction, &data, Qt::LeftButton, {});
    QCoreApplication::sendEvent(window_.get(), &enter);
    QDropEvent drop(middle, Qt::CopyAction, &data, Qt::LeftButton, {});
    QCoreApplication::sendEvent(window_.get(), &drop);
    return drop.isAccepted();
  }

 private:
  static QQuickItem* find(QQuickItem* item, const QString& name) {
    if (!item->isVisible()) return nullptr;
    const QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(item);
    if (accessible && accessible->text(QAccessible::Name) == name) return item;

    QList<QQuickItem*> children = item->childItems();
    std::ranges::stable_sort(children, {}, &QQuickItem::z);
    for (auto child = children.rbegin(); child != children.rend(); ++child) {
      if (QQuickItem* found = find(*child, name)) return found;
    }
    return nullptr;
  }

  ViewEngine engine_;
  std::unique_ptr<QQuickWindow> window_;
};

}  // namespace qel::test
