#include "Platform/StatusItem.h"

#include <QApplication>
#include <QMenu>
#include <QSystemTrayIcon>

namespace qel {

struct StatusItem::Tray {
  /// The actions are retitled rather than made anew: a panel that draws the menu itself knows them by number.
  void update(std::vector<Entry> current) {
    entries = std::move(current);
    for (std::size_t position = 0; position < entries.size(); ++position) {
      if (std::cmp_equal(position, menu.actions().size())) {
        menu.addAction(QString(), [this, position] { entries[position].action(); });
      }
      const Entry& entry = entries[position];
      QAction* const action = menu.actions()[position];
      action->setSeparator(entry.title.empty());
      // In a menu an ampersand marks a mnemonic, and a title may hold a peer's name.
      action->setText(QString::fromStdString(entry.title).replace('&', "&&"));
      action->setEnabled(entry.enabled && entry.action);
      action->setShortcut(QString::fromStdString(entry.shortcut));
    }
  }

  std::vector<Entry> entries;
  QMenu menu;
  QSystemTrayIcon icon{QApplication::windowIcon()};
};

StatusItem::StatusItem(const std::string& toolTip, Work onClick, Menu menu)
    : tray_(std::make_unique<Tray>()) {
  tray_->update(menu());
  QObject::connect(&tray_->menu, &QMenu::aboutToShow,
                   [this, menu = std::move(menu)] { tray_->update(menu()); });
  QObject::connect(&tray_->icon, &QSystemTrayIcon::activated, [onClick = std::move(onClick)](auto reason) {
    if (reason == QSystemTrayIcon::Trigger) onClick();
  });
  tray_->icon.setToolTip(QString::fromStdString(toolTip));
  tray_->icon.setContextMenu(&tray_->menu);
  tray_->icon.show();
}

StatusItem::~StatusItem() = default;

}  // namespace qel
