#include "app/user_settings_keeper.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <utility>

#include "app/option_form.h"
#include "app/window_place.h"
#include "link/link.h"
#include "link/port_open.h"
#include "ui/terminal/main_form.h"

namespace kestra::app {
namespace {

ScreenArea AreaAround(QPoint corner) {
  // The screen the corner is on, or the primary one when it is on none (a
  // monitor that has gone).
  const QScreen* screen = QGuiApplication::screenAt(corner);
  if (screen == nullptr) screen = QGuiApplication::primaryScreen();
  if (screen == nullptr) return {corner.x(), corner.y(), 0, 0};
  const QRect area = screen->availableGeometry();
  return {area.x(), area.y(), area.width(), area.height()};
}

}  // namespace

UserSettingsKeeper::UserSettingsKeeper(ui::terminal::TMainForm& window, UserSettingsFile file,
                                       UserSettings settings)
    : QObject(&window), window_(window), file_(std::move(file)), settings_(std::move(settings)) {
  setObjectName(QStringLiteral("UserSettingsKeeper"));
  ApplyAtStart();
  window_.Dialogs.options = [this] { ShowOptions(); };
  std::function<void()> portSettings = std::move(window_.Dialogs.portSettings);
  window_.Dialogs.portSettings = [this, portSettings] {
    if (portSettings) portSettings();
    TakePortChoice();
    Save();
  };
  connect(&window_, &ui::terminal::TMainForm::closing, this, [this] {
    TakePortChoice();
    KeepWindow();
    Save();
  });
}

void UserSettingsKeeper::ApplyAtStart() {
  link::Link& printer = window_.PrinterLink();
  link::OfferChoicesWhileClosed(printer, true);
  link::PresetLinkTest(printer, settings_.linkTestOnOpen);
  if (const std::optional<SavedPortChoice>& port = settings_.port) {
    link::RememberedChoices choices;
    choices.baud = port->baud;
    choices.dataBits = port->dataBits;
    choices.stopBits = port->stopBits;
    choices.flow = port->flow;
    choices.parity = port->parity;
    choices.lpt = port->lpt;
    // verifyOnOpen stays false: it says how an open link was opened, and none is.
    choices.kind = port->kind;
    choices.portName = port->serialPortName;
    link::RememberChoices(printer, choices);
    if (!port->networkHost.empty()) {
      link::RememberNetworkPrinter(printer, {port->networkHost, port->networkPort});
    }
  }
  if (const std::optional<SavedWindowPlace>& place = settings_.windowPlace) {
    // Placed before it shows, so it does not jump; its frame is known only
    // once it shows, and then it is checked again.
    KeepWindowOnScreen({place->x, place->y});
    window_.installEventFilter(this);
  }
  if (settings_.receivePaneShown) window_.ShowReceivePaneAtStart();
}

void UserSettingsKeeper::KeepWindowOnScreen(QPoint corner) {
  // The window's size is fixed by its layout; only its place is kept.
  const QSize size = window_.frameGeometry().size();
  const SavedWindowPlace kept =
      KeepOnScreen({corner.x(), corner.y()}, size.width(), size.height(), AreaAround(corner));
  window_.move(kept.x, kept.y);
}

bool UserSettingsKeeper::eventFilter(QObject* watched, QEvent* event) {
  if (watched == &window_ && event->type() == QEvent::Show) {
    window_.removeEventFilter(this);
    KeepWindowOnScreen(window_.pos());
  }
  return QObject::eventFilter(watched, event);
}

void UserSettingsKeeper::ShowOptions() {
  TOptionForm form(&window_);
  form.ShowChoices(settings_);
  if (form.exec() != QDialog::Accepted) return;
  form.TakeChoices(settings_);
  link::PresetLinkTest(window_.PrinterLink(), settings_.linkTestOnOpen);
  Save();
}

void UserSettingsKeeper::TakePortChoice() {
  const link::Link& printer = window_.PrinterLink();
  // Nothing offered means nothing was ever chosen: what was read stays.
  const std::optional<link::RememberedChoices> last = link::ChoicesOfferedWhileClosed(printer);
  if (!last) return;
  SavedPortChoice port = settings_.port.value_or(SavedPortChoice{});
  port.kind = last->kind;
  if (!last->portName.empty()) port.serialPortName = last->portName;
  port.baud = last->baud;
  port.dataBits = last->dataBits;
  port.stopBits = last->stopBits;
  port.parity = last->parity;
  port.flow = last->flow;
  port.lpt = last->lpt;
  const link::LinkStatus status = printer.Status();
  if (!status.networkHost.empty()) {
    port.networkHost = status.networkHost;
    port.networkPort = status.networkPort;
  }
  settings_.port = port;
}

void UserSettingsKeeper::KeepWindow() {
  settings_.windowPlace = SavedWindowPlace{window_.x(), window_.y()};
  settings_.receivePaneShown = window_.ReceivePaneShown();
}

void UserSettingsKeeper::Save() {
  // A file that cannot be written costs only the memory of this run: the
  // technician is not stopped for it.
  file_.Save(settings_);
}

UserSettingsKeeper& KeepUserSettings(ui::terminal::TMainForm& window, UserSettingsFile file,
                                     UserSettings settings) {
  return *new UserSettingsKeeper(window, std::move(file), std::move(settings));
}

UserSettingsKeeper& KeepUserSettings(ui::terminal::TMainForm& window, UserSettingsFile file) {
  UserSettings settings = file.Load();
  return KeepUserSettings(window, std::move(file), std::move(settings));
}

}  // namespace kestra::app
